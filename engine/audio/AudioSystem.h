#pragma once

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameSystem.h"
#include "engine/net/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

class AudioClip;
class AudioOutput;
class AudioSource;
class World;

// The world's audio service: owns the mixer (48 kHz stereo) and the output it plays to,
// polls background clip loads, and keeps audio sources in step with the mixer.
//
// GetOrAddSystem<AudioSystem>() gives a silent NullAudioOutput, whose audio clock follows the
// engine clock (deterministic on a FakeClock). For sound, give it an SdlAudioOutput, either
// first thing (world.AddSystem<AudioSystem>(world, std::make_unique<SdlAudioOutput>())) or
// later with SetOutput or, opened on a worker, OpenOutputInBackground; an output that cannot
// start is replaced by a null one (logged).
//
// Per frame, in FramePhase::PreUpdate: the null output renders the time that passed; clip
// loads move on; sources follow their clips and fire completed fades. The app going to the
// background (World::SetApplicationPause) pauses the output; coming back resumes it.
class AudioSystem final : public FrameSystem
{
public:
    static constexpr int SampleRate = 48000;

    explicit AudioSystem(World& world);
    AudioSystem(World& world, std::unique_ptr<AudioOutput> output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // ---- output ----
    // Null: a NullAudioOutput. The pause state carries over.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // Opens `next` (AudioOutput::Open) on a worker thread and plays to it from the first frame
    // after it opened; the current output plays until then, so a slow sound server never holds
    // a frame. An output that cannot open is dropped on the worker (closing a sound system can
    // take as long as opening it) with a warning, and the current one stays.
    // A second call while one is opening waits for that one first; the system's end waits
    // for the worker.
    void OpenOutputInBackground(std::unique_ptr<AudioOutput> next);
    // True while an output handed to OpenOutputInBackground is still opening.
    bool IsOpeningOutput() const { return opening.valid(); }
    const AudioOutput& Output() const { return *output; }
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }

    // The audio clock: seconds of audio the output has taken so far.
    double DspTime() const { return mixer.DspTime(); }

    // ---- mixing; Master is the master volume and mute ----
    void SetVolume(AudioGroup group, float volume) { mixer.SetVolume(group, volume); }
    float Volume(AudioGroup group) const { return mixer.Volume(group); }
    void SetMute(AudioGroup group, bool mute) { mixer.SetMute(group, mute); }
    bool IsMuted(AudioGroup group) const { return mixer.IsMuted(group); }
    // The last 512 samples of output channel 0, oldest first (e.g. for level meters).
    void GetOutputData(std::span<float, AudioMixer::TapLength> samples) const { mixer.GetOutputTap(samples); }

    // ---- clips decoded in the background (Loading until done, never blocking a frame) ----
    // Named after the file's stem.
    std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& file,
                                        AudioFormat format = AudioFormat::Auto);
    std::unique_ptr<AudioClip> LoadClip(std::vector<std::uint8_t> bytes, std::string name,
                                        AudioFormat format = AudioFormat::Auto);
    // A clip decoded while `download` arrives: Loaded (playable) once AudioClip::StreamStartSeconds
    // are decoded, complete when the download ended, Failed on an HTTP error status or a broken
    // connection. The clip owns the request; its HttpClient (normally the world's HttpSystem,
    // best added before this system so bytes reach the clip in the frame they arrive) must
    // keep being polled.
    std::unique_ptr<AudioClip> StreamClip(HttpRequest download, std::string name,
                                          AudioFormat format = AudioFormat::Auto);
    // Clips still loading and polled each frame; a clip destroyed while loading leaves at once.
    std::size_t LoadingClipCount() const { return loadingClips.size(); }

    AudioMixer& Mixer() { return mixer; }

    void OnPhase(FramePhase phase) override;
    void OnApplicationPause(bool pausedNow) override { SetPaused(pausedNow); }

private:
    friend class AudioClip;
    friend class AudioSource;

    std::unique_ptr<AudioClip> Track(std::unique_ptr<AudioClip> clip);
    // Plays to the output opened in the background once its worker has answered.
    void TakeOpenedOutput();
    void ForgetClip(AudioClip& clip);
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

    World& world;
    AudioMixer mixer;
    std::unique_ptr<AudioOutput> output; // after the mixer: stops pulling before the mixer goes
    // The output opening on a worker: its name, and the worker's answer (the output once open,
    // else null and the reason); the worker alone touches the reason until `opening` is ready.
    std::string openingName;
    std::string openingError;
    std::future<std::unique_ptr<AudioOutput>> opening;
    bool paused = false;
    std::vector<AudioClip*> loadingClips;
    std::vector<AudioSource*> sources;
};

} // namespace engine
