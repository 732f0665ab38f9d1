#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/core/Instance.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

class AudioDecodeTask;
class AudioSampleBuffer;
class AudioSystem;

enum class AudioLoadState
{
    Unloaded, // no samples: never loaded, or Unload() was called
    Loading,  // decoding (or, for a stream, not enough of it buffered yet)
    Loaded,   // playable; a stream may still be downloading (see IsComplete)
    Failed,   // the data could not be read or decoded, or the download failed; see Error()
};

// A sound: decoded samples with a name, rate and channel count. Clips are owned by whoever
// loads them (std::unique_ptr); sources refer to them through Handle<AudioClip>, and a source
// whose clip is destroyed or unloaded stops at the next frame. The samples themselves are
// shared with the mixer, so dropping a clip mid-buffer is safe.
//
// Made here synchronously (Decode, DecodeFile, FromSamples: for short sounds, Loaded or Failed
// on return), or by the AudioSystem in the background (LoadClip, StreamClip: Loading, then
// Loaded or Failed, polled once per frame). Failures are logged as warnings. Main thread only.
class AudioClip final : public Instance
{
public:
    // A stream is playable once this much audio is decoded (or its download has ended).
    static constexpr double StreamStartSeconds = 0.5;

    static std::unique_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                             AudioFormat format = AudioFormat::Auto);
    // Named after the file's stem.
    static std::unique_ptr<AudioClip> DecodeFile(const std::filesystem::path& file,
                                                 AudioFormat format = AudioFormat::Auto);
    // Interleaved samples in -1..1, e.g. silence of a given length. Failed when channels or
    // frequency is not positive.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency);
    // A clip over samples that another decoder is still appending (a video's sound track):
    // Loaded at once when the buffer has its format, else Failed; playback waits in silence
    // where the samples have not arrived yet.
    static std::unique_ptr<AudioClip> FromBuffer(std::string name, std::shared_ptr<AudioSampleBuffer> samples);

    ~AudioClip() override;

    const std::string& Name() const { return name; }
    AudioLoadState LoadState() const { return state; }

    // Seconds, frames per channel, Hz and channel count of the decoded audio; 0 until known.
    // For a stream still downloading, Length and Samples are estimates from the share of the
    // download decoded so far; exact once IsComplete().
    double Length() const;
    std::int64_t Samples() const;
    int Frequency() const;
    int Channels() const;

    // True for clips whose bytes arrive over HTTP.
    bool IsStream() const { return streaming; }
    // Loaded with all of its audio: always for loaded non-streams; for a stream once its
    // download ended and the rest is decoded.
    bool IsComplete() const { return state == AudioLoadState::Loaded && !task; }
    // 0..1 of the download; 1 for a loaded non-stream.
    float DownloadProgress() const;
    // The download of a stream (its bytes, headers and error stay readable), else null.
    const HttpRequest* Download() const { return streaming ? &download : nullptr; }
    // Why the clip is Failed; empty otherwise.
    const std::string& Error() const { return error; }

    // Drops the samples (and stops a load or download still running): Unloaded.
    void Unload();

    // The decoded samples while Loaded, else null. For the mixer and audio sources.
    std::shared_ptr<const AudioSampleBuffer> SampleData() const;

private:
    friend class AudioSystem;

    explicit AudioClip(std::string clipName);
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file, AudioFormat format);
    static std::unique_ptr<AudioClip> Load(std::vector<std::uint8_t> bytes, std::string name,
                                           AudioFormat format);
    static std::unique_ptr<AudioClip> Stream(HttpRequest request, std::string name, AudioFormat format);

    // Moves a background load on; false once there is nothing left to poll.
    bool Poll();
    void Fail(std::string message);

    std::string name;
    AudioLoadState state = AudioLoadState::Unloaded;
    std::shared_ptr<AudioSampleBuffer> buffer;
    std::unique_ptr<AudioDecodeTask> task;
    std::string error;

    bool streaming = false;
    HttpRequest download;
    std::size_t fedBytes = 0;
    bool downloadEnded = false;

    AudioSystem* poller = nullptr; // the system polling this clip, while it does
};

} // namespace engine
