#pragma once

#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <vector>

namespace engine
{

// Ogg Vorbis through libvorbisfile, opened as a non-seekable stream over a buffer that grows
// as bytes are fed. Running out of bytes looks like the end of the file to the library, so
// the read callback notes it and Decode reports NeedInput instead; the library keeps its
// partial page and goes on when called again.
class VorbisDecoder final : public AudioDecoder
{
public:
    VorbisDecoder();
    ~VorbisDecoder() override;
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    void Feed(std::span<const std::uint8_t> bytes) override;
    void EndInput() override { ended = true; }
    Status Decode(std::vector<float>& out, std::size_t maxFrames) override;

    int Frequency() const override { return frequency; }
    int Channels() const override { return channels; }

private:
    static std::size_t Read(void* target, std::size_t size, std::size_t count, void* self);
    Status Open();

    OggVorbis_File file{};
    bool opened = false;
    bool triedSinceFeed = false; // an open attempt already failed on the bytes fed so far

    std::vector<std::uint8_t> input;
    std::size_t position = 0;
    bool ended = false;
    bool starved = false; // the last read found no bytes while more may come

    int frequency = 0;
    int channels = 0;
    int link = -1;
};

} // namespace engine
