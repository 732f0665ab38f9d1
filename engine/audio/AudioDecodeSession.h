#pragma once

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioFormat.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

class AudioSampleBuffer;

// Decodes one encoded stream, fed in order, into a sample buffer: picks the decoder (from
// the first bytes when the format is Auto), sets the buffer's format and appends frames.
// The buffer is sealed when the session finishes, with or without an error, so readers never
// wait on it for good. Single-threaded: it runs on whatever thread calls it.
class AudioDecodeSession final
{
public:
    enum class Progress
    {
        NeedInput,
        Finished,
        Failed,
    };

    AudioDecodeSession(AudioFormat format, std::shared_ptr<AudioSampleBuffer> out);
    ~AudioDecodeSession();
    AudioDecodeSession(const AudioDecodeSession&) = delete;
    AudioDecodeSession& operator=(const AudioDecodeSession&) = delete;

    void Feed(std::span<const std::uint8_t> bytes);
    void EndInput();
    // Decodes everything the input allows. Stops early, as Failed with "cancelled", once
    // `cancel` reads true.
    Progress Pump(const std::atomic<bool>* cancel = nullptr);

    // Why it failed; empty otherwise.
    const std::string& Error() const { return error; }

private:
    Progress Finish(std::string failure);

    AudioFormat format;
    std::shared_ptr<AudioSampleBuffer> buffer;
    std::unique_ptr<AudioDecoder> decoder;
    std::vector<std::uint8_t> head; // bytes held until the format is known
    std::vector<float> scratch;
    bool inputEnded = false;
    bool finished = false;
    std::string error;
};

} // namespace engine
