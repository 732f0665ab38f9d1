/*
 * Turns encoded audio, raw samples or a running download into clips that share their samples
 * through a reference-counted buffer. Decode, DecodeFile, FromSamples and FromBuffer settle the
 * state before they return; Load and Stream return with an AudioDecodeTask attached, and Poll must
 * then be called repeatedly until it returns false. Problems don't yield a null clip: Fail records
 * the message and the state becomes Failed. Until a clip is Loaded, SampleData gives out nothing,
 * though the length and format queries may already answer from what is decoded so far.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecodeSession.h"
#include "engine/audio/AudioDecodeTask.h"
#include "engine/audio/AudioSampleBuffer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <algorithm>
#include <optional>

namespace engine
{

// The buffer exists from construction on and is only ever swapped for another non-null one, so the
// queries below use it without a null check.
AudioClip::AudioClip(std::string clipName)
    : name(std::move(clipName)), buffer(std::make_shared<AudioSampleBuffer>())
{
}

AudioClip::~AudioClip()
{
    if (poller) poller->ForgetClip(*this);
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             AudioFormat format)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    AudioDecodeSession session(format, clip->buffer);
    session.Feed(bytes);
    session.EndInput();
    // All input is already in and ended, so one Pump has to reach the end; any other progress
    // value counts as failure.
    if (session.Pump() == AudioDecodeSession::Progress::Finished)
        clip->state = AudioLoadState::Loaded;
    else
        clip->Fail(session.Error());
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::DecodeFile(const std::filesystem::path& file, AudioFormat format)
{
    const std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(file);
    if (!bytes)
    {
        std::unique_ptr<AudioClip> clip(new AudioClip(file.stem().string()));
        clip->Fail("cannot read " + file.string());
        return clip;
    }
    return Decode(*bytes, file.stem().string(), format);
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    if (channels <= 0 || frequency <= 0)
    {
        clip->Fail("needs a positive channel count and frequency");
        return clip;
    }
    clip->buffer->SetFormat(frequency, channels);
    clip->buffer->Append(interleaved);
    // The order matters: the format is set before samples are appended, and the buffer is sealed
    // once they are all in.
    clip->buffer->Seal();
    clip->state = AudioLoadState::Loaded;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromBuffer(std::string name, std::shared_ptr<AudioSampleBuffer> samples)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    if (!samples || samples->Frequency() <= 0 || samples->Channels() <= 0)
    {
        clip->Fail("the samples have no format");
        return clip;
    }
    // The caller's buffer is shared, not copied; the empty one from the constructor is dropped.
    clip->buffer = std::move(samples);
    clip->state = AudioLoadState::Loaded;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, AudioFormat format)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(file.stem().string()));
    clip->state = AudioLoadState::Loading;
    clip->task = std::make_unique<AudioDecodeTask>(file, format, clip->buffer);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(std::vector<std::uint8_t> bytes, std::string name,
                                           AudioFormat format)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->state = AudioLoadState::Loading;
    clip->task = std::make_unique<AudioDecodeTask>(format, clip->buffer);
    clip->task->Feed(bytes);
    // The whole input is handed over here, so Poll has nothing to feed for this clip and only
    // waits for the task to finish.
    clip->task->EndInput();
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Stream(HttpRequest request, std::string name, AudioFormat format)
{
    std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->streaming = true;
    clip->download = std::move(request);
    clip->state = AudioLoadState::Loading;
    clip->task = std::make_unique<AudioDecodeTask>(format, clip->buffer);
    if (!clip->download.IsValid())
    {
        clip->Fail("no download to stream from");
        clip->task->EndInput();
    }
    return clip;
}

// Returns true while a task is still attached, so the caller knows to poll again.
bool AudioClip::Poll()
{
    if (!task) return false;
    if (streaming && !downloadEnded)
    {
        // Only a success body is audio; an error page never reaches the decoder.
        const int status = download.StatusCode();
        const std::span<const std::uint8_t> bytes = download.Bytes();
        if (status >= 200 && status < 300 && bytes.size() > fedBytes)
        {
            // Bytes() holds the body from its start, so only the unseen tail is fed: with 1000
            // bytes fed and 1500 received, the last 500 go in.
            task->Feed(bytes.subspan(fedBytes));
            fedBytes = bytes.size();
        }
        if (download.IsDone())
        {
            downloadEnded = true;
            // Must follow the last Feed above; a download that finished since the previous poll
            // still delivers its tail first.
            task->EndInput();
            if (!download.Succeeded()) Fail("download failed: " + download.Error());
        }
    }
    if (task->IsDone())
    {
        // A stream may already be Loaded, and a late decoding error must still turn it to Failed.
        // A clip that has already failed keeps its first error.
        if (state == AudioLoadState::Loading || state == AudioLoadState::Loaded)
        {
            if (task->Error().empty())
                state = AudioLoadState::Loaded;
            else
                Fail(task->Error());
        }
        task.reset();
        return false;
    }
    // A stream becomes playable before its end. Without the frequency check the threshold would be
    // 0 frames while the format is unknown, and an empty buffer would pass.
    if (streaming && state == AudioLoadState::Loading && buffer->Frequency() > 0 &&
        buffer->Frames() >= static_cast<std::int64_t>(StreamStartSeconds * buffer->Frequency()))
        state = AudioLoadState::Loaded;
    return true;
}

void AudioClip::Fail(std::string message)
{
    state = AudioLoadState::Failed;
    error = std::move(message);
    Log::Warning("AudioClip '" + name + "': " + error);
}

void AudioClip::Unload()
{
    task.reset();
    download = HttpRequest();
    // A new buffer instead of clearing the old one: whoever still holds the pointer from
    // SampleData keeps its samples.
    buffer = std::make_shared<AudioSampleBuffer>();
    state = AudioLoadState::Unloaded;
    error.clear();
}

std::shared_ptr<const AudioSampleBuffer> AudioClip::SampleData() const
{
    return state == AudioLoadState::Loaded ? buffer : nullptr;
}

double AudioClip::Length() const
{
    const int frequency = Frequency();
    // Samples() counts frames, not single channel values: 88200 at 44100 Hz gives 2.0 seconds,
    // whatever the channel count.
    return frequency > 0 ? static_cast<double>(Samples()) / frequency : 0.0;
}

// While a stream is being decoded the total is extrapolated from the bytes consumed: 1000 frames
// from 4000 of 40000 bytes gives 10000. The value can therefore change between calls, and becomes
// exact once Poll drops the task.
std::int64_t AudioClip::Samples() const
{
    if (state == AudioLoadState::Unloaded) return 0;
    const std::int64_t decoded = buffer->Frames();
    if (!streaming || !task) return decoded;
    const std::optional<std::int64_t> expected = download.ExpectedBytes();
    const AudioDecodeTask::Progress progress = task->Decoded();
    if (!expected || progress.bytes == 0 || *expected <= progress.bytes) return decoded;
    const double estimate = static_cast<double>(progress.frames) * static_cast<double>(*expected) /
                            static_cast<double>(progress.bytes);
    // The estimate never reports fewer frames than the buffer already holds.
    return std::max(decoded, static_cast<std::int64_t>(estimate));
}

int AudioClip::Frequency() const
{
    return state == AudioLoadState::Unloaded ? 0 : buffer->Frequency();
}

int AudioClip::Channels() const
{
    return state == AudioLoadState::Unloaded ? 0 : buffer->Channels();
}

float AudioClip::DownloadProgress() const
{
    if (streaming) return download.Progress();
    // Without a download there are no steps in between: 0 until Loaded, and also after a failure
    // or Unload.
    return state == AudioLoadState::Loaded ? 1.0f : 0.0f;
}

} // namespace engine
