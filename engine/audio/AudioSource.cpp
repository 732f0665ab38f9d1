/*
 * Drives one mixer channel on behalf of a component: the setters keep a copy of each setting and
 * pass it on, while playback state is read back from the mixer. Awake creates the channel that the
 * other calls use, and OnDestroy gives it up. Sync, run once per frame by the audio system, brings
 * in what happened since: samples that arrived or went, a fade that completed, a temporary object
 * that is done.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine
{

// Volume() reads the mixer, so a clone made during a fade starts at the level the fade had
// reached. The channel, the fade callback and the self-destroy flag keep their defaults.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), clip(other.clip), loop(other.loop), mute(other.mute), pitch(other.pitch),
      volume(other.Volume()), group(other.group)
{
}

AudioSource::~AudioSource() = default;

AudioMixer& AudioSource::Mixer() const
{
    return system->Mixer();
}

void AudioSource::Awake()
{
    system = &GetWorld().GetOrAddSystem<AudioSystem>();
    channel = Mixer().CreateChannel();
    Mixer().SetVolume(channel, volume);
    Mixer().SetLoop(channel, loop);
    Mixer().SetMute(channel, mute);
    Mixer().SetPitch(channel, pitch);
    Mixer().SetGroup(channel, group);
    // Goes through SetClip, though the clip is already set, so that the channel gets its samples
    // and `attached` matches them.
    SetClip(clip.Get());
    system->AddSource(*this);
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Mixer().DestroyChannel(channel);
    system->RemoveSource(*this);
    fadeDone = {};
}

void AudioSource::SetClip(AudioClip* value)
{
    // SetSamples keeps the transport, so without this stop the new clip would carry on from the
    // old one's position.
    Mixer().Stop(channel);
    clip = value;
    std::shared_ptr<const AudioSampleBuffer> samples = value ? value->SampleData() : nullptr;
    // Taken before the move below empties `samples`. It serves only for comparison in Sync and is
    // never dereferenced.
    attached = samples.get();
    Mixer().SetSamples(channel, std::move(samples));
}

void AudioSource::Play()
{
    const AudioClip* current = clip.Get();
    if (!IsActiveAndEnabled())
    {
        Log::Warning("AudioSource on '" + GetObject().Name() + "': cannot play while disabled");
        return;
    }
    // A clip that is still loading passes: the channel then counts as playing, and Sync hands it
    // the samples when they arrive.
    if (!current || current->LoadState() == AudioLoadState::Failed ||
        current->LoadState() == AudioLoadState::Unloaded)
    {
        Log::Warning("AudioSource on '" + GetObject().Name() + "': no playable clip");
        return;
    }
    Mixer().Play(channel);
}

void AudioSource::PlayOneShot(AudioClip& oneShot, float volumeScale)
{
    std::shared_ptr<const AudioSampleBuffer> samples = oneShot.SampleData();
    if (!IsActiveAndEnabled() || !samples)
    {
        Log::Warning("AudioSource on '" + GetObject().Name() + "': cannot play one-shot '" + oneShot.Name() +
                     "' (source disabled or clip not loaded)");
        return;
    }
    Mixer().PlayOneShot(channel, std::move(samples), volumeScale);
}

void AudioSource::Pause()
{
    Mixer().SetPaused(channel, true);
}

void AudioSource::UnPause()
{
    Mixer().SetPaused(channel, false);
}

void AudioSource::Stop()
{
    Mixer().Stop(channel);
}

bool AudioSource::IsPlaying() const
{
    const AudioMixer::ChannelStatus status = Mixer().Status(channel);
    // The mixer reports a paused main voice as playing, so both flags are needed.
    return status.playing && !status.paused;
}

bool AudioSource::IsPaused() const
{
    const AudioMixer::ChannelStatus status = Mixer().Status(channel);
    return status.playing && status.paused;
}

double AudioSource::Time() const
{
    return Mixer().Status(channel).time;
}

void AudioSource::SetTime(double seconds)
{
    Mixer().Seek(channel, seconds);
}

void AudioSource::SetLoop(bool value)
{
    loop = value;
    Mixer().SetLoop(channel, loop);
}

float AudioSource::Volume() const
{
    return Mixer().Status(channel).volume;
}

void AudioSource::SetVolume(float value)
{
    volume = std::clamp(value, 0.0f, 1.0f);
    Mixer().SetVolume(channel, volume);
    // A fade may have reached its target since the last Sync; if its callback stayed, the next
    // Sync would still run it.
    fadeDone = {};
}

void AudioSource::SetMute(bool value)
{
    mute = value;
    Mixer().SetMute(channel, mute);
}

void AudioSource::SetPitch(float value)
{
    // The mixer clamps to the same range, so Pitch() returns the factor in use: 0 becomes 0.01.
    pitch = std::clamp(value, 0.01f, 4.0f);
    Mixer().SetPitch(channel, pitch);
}

void AudioSource::SetOutputGroup(AudioGroup value)
{
    group = value;
    Mixer().SetGroup(channel, group);
}

void AudioSource::SetScheduledEndTime(double dspTime)
{
    Mixer().ScheduleEnd(channel, dspTime);
}

void AudioSource::FadeVolume(float target, double seconds, std::function<void()> onComplete,
                             AudioFadeCurve curve)
{
    // With seconds <= 0 the mixer completes the fade inside this call, but the callback still
    // waits for the next Sync. Storing the new id and callback drops those of a replaced fade.
    fadeId = Mixer().Fade(channel, target, seconds, curve);
    fadeDone = std::move(onComplete);
}

bool AudioSource::IsFading() const
{
    return Mixer().Status(channel).fading;
}

AudioSource& AudioSource::PlayClipAtPoint(World& world, AudioClip& clip, Vec3 position, float volume,
                                          Object* parent)
{
    Object& object = world.CreateObject("One Shot Audio", parent);
    object.SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.SetVolume(volume);
    // If Play refuses the clip, the next Sync finds nothing playing and destroys the object all
    // the same.
    source.destroyObjectWhenDone = true;
    source.Play();
    return source;
}

void AudioSource::Sync()
{
    AudioMixer& mixer = Mixer();
    AudioClip* current = clip.Get();
    std::shared_ptr<const AudioSampleBuffer> samples = current ? current->SampleData() : nullptr;
    if (samples.get() != attached)
    {
        // Samples that arrive (a load finished) join the running transport; samples that go
        // (clip destroyed, unloaded or failed) or change stop it.
        if (attached) mixer.Stop(channel);
        attached = samples.get();
        mixer.SetSamples(channel, std::move(samples));
    }
    AudioMixer::ChannelStatus status = mixer.Status(channel);
    if (status.playing && !attached && !(current && current->LoadState() == AudioLoadState::Loading))
    {
        mixer.Stop(channel); // waited for a clip that will never load
        // Corrects the local snapshot too, so the clean-up test below sees the stop in this same
        // call.
        status.playing = false;
    }
    if (fadeDone && status.completedFade == fadeId)
    {
        // The callback is moved out before it runs, because it may start another fade, which
        // stores a new callback in the member.
        const std::function<void()> done = std::move(fadeDone);
        fadeDone = {};
        volume = status.volume;
        done();
        if (IsDestroyed()) return;
    }
    // A paused clip still counts as playing and keeps the object alive, as does a one-shot that is
    // still sounding.
    if (destroyObjectWhenDone && !status.playing && !status.oneShotsPlaying &&
        !GetObject().IsBeingDestroyed())
        GetWorld().Destroy(GetObject());
}

} // namespace engine
