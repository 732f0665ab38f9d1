/*
 * Runs a decode session on a worker thread. The main thread leaves bytes and flags under the mutex
 * and wakes the worker; Run takes them, then feeds and pumps the session without the lock, so Feed
 * never waits for decoding.
 */
#include "engine/audio/AudioDecodeTask.h"

#include "engine/audio/AudioSampleBuffer.h"
#include "engine/io/FileSystem.h"

namespace engine
{

namespace
{

const std::string noError;

} // namespace

AudioDecodeTask::AudioDecodeTask(AudioFormat format, std::shared_ptr<AudioSampleBuffer> out)
    : buffer(out), session(format, std::move(out)), worker([this] { Run(); })
{
}

AudioDecodeTask::AudioDecodeTask(std::filesystem::path path, AudioFormat format,
                                 std::shared_ptr<AudioSampleBuffer> out)
    : file(std::move(path)), buffer(out), session(format, std::move(out)), inputEnded(true),
      worker([this] { Run(); })
{
}

AudioDecodeTask::~AudioDecodeTask()
{
    {
        // Although cancel is atomic, setting it under the lock keeps the worker from missing the
        // wake between its test and its sleep.
        const std::lock_guard lock(mutex);
        cancel.store(true, std::memory_order_relaxed);
    }
    wake.notify_all();
}

void AudioDecodeTask::Feed(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return;
    {
        const std::lock_guard lock(mutex);
        if (inputEnded) return;
        pending.insert(pending.end(), bytes.begin(), bytes.end());
    }
    wake.notify_all();
}

void AudioDecodeTask::EndInput()
{
    {
        const std::lock_guard lock(mutex);
        inputEnded = true;
    }
    wake.notify_all();
}

AudioDecodeTask::Progress AudioDecodeTask::Decoded() const
{
    const std::lock_guard lock(mutex);
    return decoded;
}

const std::string& AudioDecodeTask::Error() const
{
    // The worker writes error without the lock, so it may be read only after the worker is done.
    return IsDone() ? error : noError;
}

void AudioDecodeTask::Run()
{
    if (file)
    {
        const std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(*file);
        if (!bytes)
        {
            session.EndInput();
            session.Pump(); // seals the buffer
            error = "cannot read " + file->string();
            return;
        }
        session.Feed(*bytes);
    }
    std::vector<std::uint8_t> taken;
    while (true)
    {
        bool ended = false;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&]
                      { return cancel.load(std::memory_order_relaxed) || inputEnded || !pending.empty(); });
            if (cancel.load(std::memory_order_relaxed)) break;
            // Here taken is empty, so the swap also empties pending and lets the two vectors reuse
            // their storage.
            taken.swap(pending);
            ended = inputEnded;
        }
        session.Feed(taken);
        const auto takenBytes = static_cast<std::int64_t>(taken.size());
        taken.clear();
        if (ended) session.EndInput();
        const AudioDecodeSession::Progress progress = session.Pump(&cancel);
        if (progress != AudioDecodeSession::Progress::NeedInput) break;
        const std::lock_guard lock(mutex);
        decoded.bytes += takenBytes;
        decoded.frames = buffer->Frames();
    }
    if (cancel.load(std::memory_order_relaxed))
        error = "cancelled";
    else
        error = session.Error();
}

} // namespace engine
