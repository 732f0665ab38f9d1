#pragma once

#include "engine/audio/AudioFadeCurve.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine
{

class AudioClip;
class AudioSampleBuffer;
class AudioSystem;
class Object;
class World;

// Plays clips through the world's AudioSystem (added on first use). Several may sit on one
// object. Times are seconds: Time() into the clip, scheduled ends on the audio clock
// (AudioSystem::DspTime). Volumes are 0..1, clamped.
//
// Playback state is the mixer's, so it moves with the audio clock, not with frames: a clip
// that ends, a scheduled end or a fade shows at once in IsPlaying/Time/Volume. Fade callbacks
// and the clean-up of temporary one-shot objects run on the main thread, in the first
// FramePhase::PreUpdate after the audio got there.
//
// The source stops when it is disabled or its object deactivated, and goes with its object.
// Cloning copies the settings (clip, volume, loop, mute, pitch, group), not the playback.
class AudioSource final : public Cloneable<AudioSource>
{
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClip* Clip() const { return clip.Get(); }
    // Stops playback and sets the clip (null clears it); the position goes back to 0.
    void SetClip(AudioClip* value);

    // Plays the clip from its current position (0 after Stop, after the clip played to its
    // end and for a new clip; SetTime before Play chooses the start). Clears a pause and a
    // scheduled end. A clip still loading starts once it has loaded, and counts as playing
    // meanwhile. Without a playable clip, or while disabled, nothing happens (logged).
    void Play();
    // The clip once from its start, layered over whatever plays, at Volume() x volumeScale;
    // follows this source's pause, stop, mute, pitch and group. Needs a loaded clip.
    void PlayOneShot(AudioClip& oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots; Time() goes back to 0.
    void Stop();

    // The clip plays, or waits to load after Play; false while paused and after it ended
    // (one-shots do not count).
    bool IsPlaying() const;
    bool IsPaused() const;

    // Seconds into the clip. After the clip played to its end it stays at the length (until
    // Play rewinds); a scheduled end leaves it where it stopped.
    double Time() const;
    // Clamped to 0..Length() once the length is known.
    void SetTime(double seconds);

    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // The current volume: during a fade, where the fade is now.
    float Volume() const;
    // Sets the volume at once; a running fade is cancelled without its callback.
    void SetVolume(float value);
    bool IsMuted() const { return mute; }
    void SetMute(bool value);
    // Playback speed (and pitch) factor, 0.01..4; 1 plays as recorded.
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    AudioGroup OutputGroup() const { return group; }
    void SetOutputGroup(AudioGroup value);

    // Stops the clip when the audio clock reaches `dspTime` (seconds, AudioSystem::DspTime):
    // play from A to B is SetTime(A), Play(), SetScheduledEndTime(DspTime() + B - A). A time
    // already past stops it at once; negative clears it. Play and Stop clear it too.
    void SetScheduledEndTime(double dspTime);

    // Moves the volume to `target` over `seconds` of audio clock, then calls `onComplete` once
    // on the main thread (unless the source goes first or the fade is replaced by another fade
    // or by SetVolume). The fade runs whether or not the clip plays; it stands still while the
    // output is paused. seconds <= 0 sets the volume at once and calls back next frame.
    // The mixer runs it rather than a tween, so the volume moves per 5 ms chunk of audio and
    // ends exactly when the audio gets there, at any frame rate.
    void FadeVolume(float target, double seconds, std::function<void()> onComplete = {},
                    AudioFadeCurve curve = AudioFadeCurve::Linear);
    bool IsFading() const;

    // Plays `clip` on a new object named "One Shot Audio" (under `parent`, or a root) at
    // `position`, which is destroyed once the clip has ended. Returns the source, e.g. to
    // route it to a group; it is playing (or waiting for the clip to load).
    static AudioSource& PlayClipAtPoint(World& world, AudioClip& clip, Vec3 position, float volume = 1.0f,
                                        Object* parent = nullptr);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    AudioMixer& Mixer() const;
    // Once per frame: follows the clip's loading, fires a completed fade, ends a temporary object.
    void Sync();

    AudioSystem* system = nullptr;
    AudioMixer::ChannelId channel;
    Handle<AudioClip> clip;
    const AudioSampleBuffer* attached = nullptr; // the samples the mixer plays for `clip`
    bool loop = false;
    bool mute = false;
    float pitch = 1.0f;
    float volume = 1.0f; // last set; given to the channel in Awake (clones), Volume() reads the mixer
    AudioGroup group = AudioGroup::Master;
    std::function<void()> fadeDone;
    std::uint32_t fadeId = 0;
    bool destroyObjectWhenDone = false;
};

} // namespace engine
