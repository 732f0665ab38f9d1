#pragma once

#include "engine/audio/AudioFadeCurve.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioLimiter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine
{

class AudioSampleBuffer;

// The software mixer: channels of sample voices summed in float into stereo output, through
// the group and master volumes and a soft limiter. One channel per audio source: a main voice
// (play, pause, seek, loop, scheduled end, fades) plus any number of one-shot voices that
// share its volume, pitch, pause and group.
//
// Threads: Render runs on the output thread (or the main thread for the null output); every
// other call is for the main thread. One mutex guards the state; each call holds it only
// briefly, Render for one output buffer. Render never allocates or frees: one-shots that end
// are released by Collect on the main thread.
//
// Times: the audio clock (DspTime) counts the frames rendered, in seconds; fades and scheduled
// ends run on it, so they are sample-exact and stand still while no output pulls audio.
// Clip positions are seconds into the clip.
class AudioMixer final
{
public:
    static constexpr int TapLength = 512;

    struct ChannelId
    {
        std::uint32_t index = 0;
        std::uint32_t generation = 0; // 0: no channel
        friend bool operator==(const ChannelId&, const ChannelId&) = default;
    };

    struct ChannelStatus
    {
        bool playing = false; // the main voice plays or waits for its samples (also while paused)
        bool paused = false;
        double time = 0.0;   // seconds into the clip
        float volume = 1.0f; // current volume, fade included
        bool fading = false;
        std::uint32_t completedFade = 0; // id of the last fade that reached its target
        bool oneShotsPlaying = false;
    };

    explicit AudioMixer(int sampleRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate; }

    // ---- output thread ----
    // Fills interleaved stereo float frames and moves the audio clock on by their count.
    void Render(std::span<float> stereo);

    // ---- clock (any thread) ----
    std::int64_t DspFrames() const { return dspFrames.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(DspFrames()) / sampleRate; }

    // ---- groups; Master is the master volume and mute ----
    // Volumes are clamped to 0..1.
    void SetVolume(AudioGroup group, float volume);
    float Volume(AudioGroup group) const;
    void SetMute(AudioGroup group, bool mute);
    bool IsMuted(AudioGroup group) const;

    // The last TapLength samples of output channel 0 (after the limiter), oldest first.
    void GetOutputTap(std::span<float, TapLength> samples) const;

    // ---- channels ----
    // Ids of destroyed channels are ignored by every call; Status gives a default status.
    ChannelId CreateChannel();
    void DestroyChannel(ChannelId id);

    // The main voice's samples (null: none). Keeps the transport as it is; a position sought
    // while there were no samples takes effect now.
    void SetSamples(ChannelId id, std::shared_ptr<const AudioSampleBuffer> samples);
    // Plays the main voice from its position, from 0 when it had played to its end; clears a
    // pause and a scheduled end. Without samples it waits for them, counted as playing.
    void Play(ChannelId id);
    // Stops the main voice and the one-shots; the position goes back to 0.
    void Stop(ChannelId id);
    void SetPaused(ChannelId id, bool paused);
    // Seconds into the clip, rounded to a frame; clamped to the clip once its length is known.
    void Seek(ChannelId id, double seconds);
    // Stops the main voice at this audio-clock time (negative: no scheduled end).
    void ScheduleEnd(ChannelId id, double dspTime);
    void SetLoop(ChannelId id, bool loop);
    // Sets the volume (0..1) at once and cancels a running fade.
    void SetVolume(ChannelId id, float volume);
    // Moves the volume to `target` over `seconds` of audio clock; returns the fade's id, which
    // ChannelStatus::completedFade shows once the target is reached. A new fade or SetVolume
    // replaces a running one, which then never completes. seconds <= 0 completes at once.
    std::uint32_t Fade(ChannelId id, float target, double seconds, AudioFadeCurve curve);
    void SetMute(ChannelId id, bool mute);
    // Playback speed factor, clamped to 0.01..4.
    void SetPitch(ChannelId id, float pitch);
    void SetGroup(ChannelId id, AudioGroup group);
    // A voice of its own from the clip's start, at the channel's volume times volumeScale.
    void PlayOneShot(ChannelId id, std::shared_ptr<const AudioSampleBuffer> samples, float volumeScale);

    ChannelStatus Status(ChannelId id) const;

    // Main thread, once per frame: drops the samples of one-shots that ended.
    void Collect();

private:
    struct Voice
    {
        std::shared_ptr<const AudioSampleBuffer> samples;
        double position = 0.0; // frames into the clip
        float scale = 1.0f;
        float lastGain = 0.0f; // gain at the end of the last chunk, where the next ramp starts
        bool gainKnown = false;
        bool playing = false;
    };
    struct FadeState
    {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        std::int64_t start = 0;
        std::int64_t length = 1;
        AudioFadeCurve curve = AudioFadeCurve::Linear;
    };
    struct Channel
    {
        std::uint32_t generation = 0;
        bool alive = false;
        Voice main;
        double pendingSeconds = 0.0; // a position sought before there were samples
        std::vector<Voice> oneShots;
        bool loop = false;
        bool paused = false;
        bool mute = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        AudioGroup group = AudioGroup::Master;
        std::int64_t endFrame = -1; // scheduled end on the audio clock, in frames
        FadeState fade;
        std::uint32_t lastFade = 0;
        std::uint32_t completedFade = 0;
    };

    Channel* Find(ChannelId id);
    const Channel* Find(ChannelId id) const;
    void AdvanceFade(Channel& channel, std::int64_t chunkEnd);
    void MixVoice(Channel& channel, Voice& voice, bool isMain, float* out, int frames, float gain,
                  std::int64_t chunkStart);
    void Accumulate(Voice& voice, bool loop, float pitch, float* out, int count, int rampFrames, float gain0,
                    float gain1);

    const int sampleRate;
    mutable std::mutex mutex;
    std::vector<Channel> channels;
    std::vector<std::uint32_t> freeSlots;
    std::array<float, AudioGroupCount> groupVolume{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<bool, AudioGroupCount> groupMute{};
    AudioLimiter limiter;
    std::array<float, TapLength> tap{};
    std::size_t tapNext = 0;
    std::atomic<std::int64_t> dspFrames{0};
};

} // namespace engine
