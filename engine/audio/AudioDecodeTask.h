#pragma once

#include "engine/audio/AudioDecodeSession.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/Worker.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine
{

class AudioSampleBuffer;

// Decodes on its own worker thread into a sample buffer that the mixer may already read.
// Input is either a file, read on the worker, or bytes fed from the main thread as they
// arrive. The main thread polls IsDone() once per frame. Destroying the task cancels the
// decoding and joins the thread (it stops within one decoding step).
class AudioDecodeTask final
{
public:
    // Bytes come through Feed and EndInput.
    AudioDecodeTask(AudioFormat format, std::shared_ptr<AudioSampleBuffer> out);
    // The whole file, read on the worker; a file that cannot be read fails the task.
    AudioDecodeTask(std::filesystem::path file, AudioFormat format, std::shared_ptr<AudioSampleBuffer> out);
    ~AudioDecodeTask();
    AudioDecodeTask(const AudioDecodeTask&) = delete;
    AudioDecodeTask& operator=(const AudioDecodeTask&) = delete;

    // Main thread. Bytes after EndInput are ignored.
    void Feed(std::span<const std::uint8_t> bytes);
    void EndInput();

    // Bytes decoded so far and the frames they gave, taken together whenever the worker has
    // caught up with its input, so their ratio holds even while it is busy.
    struct Progress
    {
        std::int64_t bytes = 0;
        std::int64_t frames = 0;
    };
    Progress Decoded() const;

    bool IsDone() const { return worker.IsDone(); }
    // Once done: empty on success, else why it failed.
    const std::string& Error() const;

private:
    void Run();

    std::optional<std::filesystem::path> file;
    std::shared_ptr<const AudioSampleBuffer> buffer;
    AudioDecodeSession session;
    std::string error;

    mutable std::mutex mutex;
    std::condition_variable wake;
    Progress decoded;
    std::vector<std::uint8_t> pending; // fed, not yet taken by the worker
    bool inputEnded = false;
    std::atomic<bool> cancel{false};

    Worker worker; // last: starts once everything above exists, joins before it goes
};

} // namespace engine
