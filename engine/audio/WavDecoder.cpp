/*
 * Reads a WAVE stream piece by piece into interleaved float samples. Feed collects bytes,
 * ParseHeader walks the chunks up to the sample data, and Decode then converts whole frames.
 * `position` and `dataLeft` carry the progress between calls, so the input may be split anywhere.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine
{

namespace
{

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;
constexpr std::size_t wavInputCompactAfterBytes = 1 << 16;

// Assembled byte by byte, so the result is little-endian on any host and `p` needs no alignment.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Integer samples are scaled to -1 up to just below 1; float samples pass through unclamped.
// ParseHeader admits only the widths handled here.
float Sample(const std::uint8_t* p, int bytes, bool isFloat)
{
    if (isFloat)
    {
        if (bytes == 4)
        {
            float value;
            const std::uint32_t bits = U32(p);
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        const std::uint64_t bits = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<float>(value);
    }
    switch (bytes)
    {
    case 1:
        // Unsigned with its middle at 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
        return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    case 2:
        return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    // The bytes 00 00 80 become 0x80000000, the lowest int32, and so -1.
    case 3:
    {
        // Shift into the top of an int32 so the sign extends.
        const std::int32_t value = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (p[2] << 24));
        return static_cast<float>(value / 2147483648.0);
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

} // namespace

void WavDecoder::Feed(std::span<const std::uint8_t> bytes)
{
    // Only once past the header, whose parser keeps absolute offsets.
    if (headerDone && position > wavInputCompactAfterBytes)
    {
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(position));
        position = 0;
    }
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// Can be called again after Incomplete: `position` moves only past complete parts, so parsing
// resumes at the chunk that was cut short.
WavDecoder::Header WavDecoder::ParseHeader()
{
    const std::uint8_t* data = input.data();
    // Position 0 means the 12-byte RIFF header has not been checked yet.
    if (position == 0)
    {
        if (input.size() < 12) return Header::Incomplete;
        if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return Header::Broken;
        position = 12;
    }
    while (true)
    {
        if (input.size() - position < 8) return Header::Incomplete;
        const std::uint8_t* chunk = data + position;
        const std::uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            // Samples cannot be read without the format, so "fmt " has to come before "data".
            if (!sawFormat) return Header::Broken;
            position += 8;
            const bool open = size == 0 || size == std::numeric_limits<std::uint32_t>::max();
            // With an open size the count never runs out in practice, and the end comes from
            // EndInput instead.
            dataLeft = open ? std::numeric_limits<std::uint64_t>::max() : size;
            return Header::Ready;
        }
        // Chunks are padded to an even size.
        const std::uint64_t whole = 8 + static_cast<std::uint64_t>(size) + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size < 16) return Header::Broken;
            if (input.size() - position < 8 + size) return Header::Incomplete;
            const std::uint8_t* fmt = chunk + 8;
            std::uint16_t tag = U16(fmt);
            // The extensible tag only says that the real one is in the sub-format, at bytes 24 and
            // 25 of the chunk body, hence the minimum of 26.
            if (tag == formatExtensible && size >= 26)
                tag = U16(fmt + 24); // first bytes of the sub-format GUID
            channels = U16(fmt + 2);
            frequency = static_cast<int>(U32(fmt + 4));
            const int blockAlign = U16(fmt + 12);
            const int bits = U16(fmt + 14);
            // Rounds up to whole bytes: 12 bits take 2 bytes, 24 bits take 3.
            bytesPerSample = (bits + 7) / 8;
            isFloat = tag == formatFloat;
            const bool supported = (tag == formatPcm && bytesPerSample >= 1 && bytesPerSample <= 4) ||
                                   (isFloat && (bytesPerSample == 4 || bytesPerSample == 8));
            // Samples must be packed without gaps, since Decode steps by `bytesPerSample` alone. A
            // rate too large for an int turns negative and is refused too. Passing this check also
            // keeps the frame size in Decode above zero.
            if (!supported || channels < 1 || frequency <= 0 || blockAlign != channels * bytesPerSample)
                return Header::Broken;
            sawFormat = true;
        }
        // Waits for the whole chunk, padding included: one of 5 bytes takes 8 + 5 + 1 = 14.
        if (input.size() - position < whole) return Header::Incomplete;
        position += static_cast<std::size_t>(whole);
    }
}

AudioDecoder::Status WavDecoder::Decode(std::vector<float>& out, std::size_t maxFrames)
{
    if (!headerDone)
    {
        switch (ParseHeader())
        {
        case Header::Broken:
            return Fail("not a supported WAVE stream");
        case Header::Incomplete:
            return ended ? Fail("the WAVE header is cut short") : Status::NeedInput;
        case Header::Ready:
            headerDone = true;
            break;
        }
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * bytesPerSample;
    // Limited by the data chunk as well, so chunks that follow it are not played as sound.
    const std::uint64_t readable = std::min<std::uint64_t>(input.size() - position, dataLeft);
    // Only whole frames are taken: with 16-bit stereo, 10 readable bytes give 2 frames, and the
    // other 2 bytes wait for the next feed.
    const std::size_t frames =
        static_cast<std::size_t>(std::min<std::uint64_t>(readable / frameBytes, maxFrames));
    if (frames == 0)
    {
        // A trailing partial frame is dropped, as players do.
        const bool finished = dataLeft < frameBytes || ended;
        // Ends when the chunk has no full frame left or no more input will come.
        return finished ? Status::End : Status::NeedInput;
    }
    const std::uint8_t* p = input.data() + position;
    const std::size_t samples = frames * static_cast<std::size_t>(channels);
    out.reserve(out.size() + samples);
    for (std::size_t i = 0; i < samples; ++i, p += bytesPerSample)
        out.push_back(Sample(p, bytesPerSample, isFloat));
    // Both move by the same amount, keeping the buffer offset and the chunk's remainder in step.
    position += frames * frameBytes;
    dataLeft -= frames * frameBytes;
    return Status::Frames;
}

} // namespace engine
