/*
 * Decodes Ogg Vorbis from a growing byte buffer that libvorbisfile reads through the Read
 * callback. Feed appends to the buffer, and Decode first opens the stream, then returns one block
 * of interleaved samples per call. `starved` links Read to its callers: it tells a temporary lack
 * of bytes from the real end.
 */
#include "engine/audio/VorbisDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine
{

namespace
{

constexpr std::size_t vorbisInputCompactAfterBytes = 1 << 18;

} // namespace

VorbisDecoder::VorbisDecoder() = default;

VorbisDecoder::~VorbisDecoder()
{
    // A failed open leaves nothing to clear, so only an opened stream is cleared.
    if (opened) ov_clear(&file);
}

void VorbisDecoder::Feed(std::span<const std::uint8_t> bytes)
{
    // Non-seekable: the library never reads behind `position` once the stream is open.
    if (opened && position > vorbisInputCompactAfterBytes)
    {
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(position));
        position = 0;
    }
    input.insert(input.end(), bytes.begin(), bytes.end());
    triedSinceFeed = false;
}

std::size_t VorbisDecoder::Read(void* target, std::size_t size, std::size_t count, void* self)
{
    auto& decoder = *static_cast<VorbisDecoder*>(self);
    // Hands out what is there, possibly less than asked; a short read is not yet starvation, only
    // an empty one is.
    const std::size_t bytes = std::min(size * count, decoder.input.size() - decoder.position);
    std::memcpy(target, decoder.input.data() + decoder.position, bytes);
    decoder.position += bytes;
    if (bytes == 0)
    {
        decoder.starved = !decoder.ended;
        // The library takes a 0 with errno set as a read error rather than the end.
        errno = 0;
    }
    return bytes;
}

AudioDecoder::Status VorbisDecoder::Open()
{
    // Without new bytes another attempt would fail the same way. Once the input has ended, one is
    // made regardless, to get a final answer instead of NeedInput.
    if (triedSinceFeed && !ended) return Status::NeedInput;
    starved = false;
    position = 0;
    // No seek callback makes the stream non-seekable; no close callback leaves the buffer to this
    // object.
    const ov_callbacks callbacks{&VorbisDecoder::Read, nullptr, nullptr, nullptr};
    const int result = ov_open_callbacks(this, &file, nullptr, 0, callbacks);
    if (result != 0)
    {
        // The library has already cleared `file`. Headers cut short by the bytes so far are
        // tried again once more arrive.
        triedSinceFeed = true;
        if (starved) return Status::NeedInput;
        return Fail(result == OV_ENOTVORBIS ? "not an Ogg Vorbis stream" : "broken Ogg Vorbis headers");
    }
    opened = true;
    // Frames here only means the stream is open; nothing has been decoded yet.
    return Status::Frames;
}

AudioDecoder::Status VorbisDecoder::Decode(std::vector<float>& out, std::size_t maxFrames)
{
    if (!opened)
    {
        const Status status = Open();
        if (status != Status::Frames) return status;
    }
    while (true)
    {
        // Cleared before each read, so that a 0 below is judged by this call alone.
        starved = false;
        float** pcm = nullptr;
        int section = 0;
        const long frames =
            ov_read_float(&file, &pcm, static_cast<int>(std::min<std::size_t>(maxFrames, 4096)), &section);
        if (frames == OV_HOLE) continue; // a gap in the data: the library resynchronised
        if (frames < 0) return Fail("broken Ogg Vorbis data");
        if (frames == 0) return starved ? Status::NeedInput : Status::End;
        // `link` starts at -1, so the first block always takes the format from the stream. Later
        // links of a chain must match it.
        if (section != link)
        {
            const vorbis_info* info = ov_info(&file, -1);
            if (link >= 0 && (info->rate != frequency || info->channels != channels))
                return Fail("an Ogg Vorbis chain changes format");
            link = section;
            frequency = static_cast<int>(info->rate);
            channels = info->channels;
        }
        out.reserve(out.size() + static_cast<std::size_t>(frames) * channels);
        // The library gives one array per channel; they are interleaved here, as left, right,
        // left, right for stereo.
        for (long i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                out.push_back(pcm[c][i]);
        return Status::Frames;
    }
}

} // namespace engine
