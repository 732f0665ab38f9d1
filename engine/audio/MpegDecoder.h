#pragma once

#include "engine/audio/AudioDecoder.h"

#include <cstdint>

struct mpg123_handle_struct;

namespace engine
{

// MPEG audio (MP3 and layers 1/2) through libmpg123's feed interface, decoding to float.
// Gapless: the encoder's delay and padding named in a LAME/Xing header are trimmed, so
// the decoded length is the length that was encoded.
class MpegDecoder final : public AudioDecoder
{
public:
    MpegDecoder();
    ~MpegDecoder() override;
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    void Feed(std::span<const std::uint8_t> bytes) override;
    void EndInput() override { ended = true; }
    Status Decode(std::vector<float>& out, std::size_t maxFrames) override;

    int Frequency() const override { return frequency; }
    int Channels() const override { return channels; }

private:
    mpg123_handle_struct* handle = nullptr;
    bool ended = false;
    int frequency = 0;
    int channels = 0;
};

} // namespace engine
