/*
 * Turns fed MPEG bytes into interleaved float samples. The constructor sets up a libmpg123 handle,
 * Feed hands it bytes, and Decode pulls samples until it has some, needs more bytes, ends or
 * fails. A null handle marks a failed setup, which Feed ignores and Decode reports.
 */
#include "engine/audio/MpegDecoder.h"

#include <mpg123.h>

#include <string>

namespace engine
{

MpegDecoder::MpegDecoder()
{
    int result = MPG123_OK;
    handle = mpg123_new(nullptr, &result);
    if (!handle) return;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Float output at whatever rate and channel count the stream has.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // The formats were just cleared, so each rate the library knows is allowed again, in float
    // only.
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // Feeding needs a handle opened this way; on failure it is deleted and nulled, so Decode has a
    // single test.
    if (mpg123_open_feed(handle) != MPG123_OK)
    {
        mpg123_delete(handle);
        handle = nullptr;
    }
}

MpegDecoder::~MpegDecoder()
{
    if (handle) mpg123_delete(handle);
}

void MpegDecoder::Feed(std::span<const std::uint8_t> bytes)
{
    if (handle && !bytes.empty()) mpg123_feed(handle, bytes.data(), bytes.size());
}

AudioDecoder::Status MpegDecoder::Decode(std::vector<float>& out, std::size_t maxFrames)
{
    if (!handle) return Fail("libmpg123 could not start a decoder");
    while (true)
    {
        // Room for the request, in the stream's channel count once known (stereo until then).
        const std::size_t width = channels > 0 ? static_cast<std::size_t>(channels) : 2;
        const std::size_t start = out.size();
        // Samples are appended after what `out` holds. For 1024 stereo frames this adds 2048
        // floats; if the read yields 4096 bytes, the second resize keeps 1024 of them.
        out.resize(start + maxFrames * width);
        std::size_t bytes = 0;
        const int result = mpg123_read(handle, reinterpret_cast<unsigned char*>(out.data() + start),
                                       maxFrames * width * sizeof(float), &bytes);
        out.resize(start + bytes / sizeof(float));
        switch (result)
        {
        case MPG123_NEW_FORMAT:
        {
            long rate = 0;
            int channelCount = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channelCount, &encoding);
            // A frequency of 0 means no format is known yet, so the first one is accepted.
            if (frequency != 0 && (rate != frequency || channelCount != channels))
                return Fail("an MPEG stream changes format");
            frequency = static_cast<int>(rate);
            channels = channelCount;
            continue;
        }
        case MPG123_OK:
            if (bytes > 0) return Status::Frames;
            continue;
        case MPG123_NEED_MORE:
            // Samples go out first; the next call reports the shortage or the end.
            if (bytes > 0) return Status::Frames;
            if (!ended) return Status::NeedInput;
            return frequency > 0 ? Status::End : Fail("not an MPEG audio stream");
        case MPG123_DONE:
            return bytes > 0 ? Status::Frames : Status::End;
        default:
            return Fail(std::string("broken MPEG data: ") + mpg123_strerror(handle));
        }
    }
}

} // namespace engine
