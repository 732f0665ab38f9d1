#pragma once

#include "engine/audio/AudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

// Incremental decoding of one encoded stream: bytes are fed in order as they arrive, and
// Decode turns what is there into float frames. Single-threaded; one instance per stream.
class AudioDecoder
{
public:
    enum class Status
    {
        Frames,    // frames were appended
        NeedInput, // nothing more to decode until more bytes are fed
        End,       // the stream ended (after EndInput, or at its own end marker)
        Error,     // the stream is broken; Error() says why
    };

    // A decoder for a concrete format (not Auto).
    static std::unique_ptr<AudioDecoder> Create(AudioFormat format);

    virtual ~AudioDecoder() = default;

    // Appends the next bytes of the stream; the decoder keeps what it needs.
    virtual void Feed(std::span<const std::uint8_t> bytes) = 0;
    // No more bytes will come: what is left decodes, then Decode reports End.
    virtual void EndInput() = 0;
    // Appends at most `maxFrames` interleaved frames to `out`. Frequency() and Channels()
    // are known once it has returned Frames.
    virtual Status Decode(std::vector<float>& out, std::size_t maxFrames) = 0;

    virtual int Frequency() const = 0;
    virtual int Channels() const = 0;
    const std::string& Error() const { return error; }

protected:
    Status Fail(std::string message)
    {
        error = std::move(message);
        return Status::Error;
    }

private:
    std::string error;
};

} // namespace engine
