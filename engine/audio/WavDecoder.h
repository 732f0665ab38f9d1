#pragma once

#include "engine/audio/AudioDecoder.h"

#include <cstdint>
#include <vector>

namespace engine
{

// RIFF WAVE reader: PCM 8 (unsigned), 16, 24 and 32-bit, IEEE float 32 and 64-bit, plain or
// WAVE_FORMAT_EXTENSIBLE. Chunks before "data" are skipped; a data size of 0 or 0xFFFFFFFF
// (written by streaming recorders) means "up to the end of the input".
class WavDecoder final : public AudioDecoder
{
public:
    void Feed(std::span<const std::uint8_t> bytes) override;
    void EndInput() override { ended = true; }
    Status Decode(std::vector<float>& out, std::size_t maxFrames) override;

    int Frequency() const override { return frequency; }
    int Channels() const override { return channels; }

private:
    enum class Header
    {
        Incomplete,
        Ready,
        Broken,
    };
    Header ParseHeader();

    std::vector<std::uint8_t> input;
    std::size_t position = 0; // next unread byte of `input`
    bool ended = false;

    bool headerDone = false;
    bool sawFormat = false;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;
    std::uint64_t dataLeft = 0; // bytes of the data chunk not read yet
};

} // namespace engine
