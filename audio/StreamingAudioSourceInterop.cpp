/*
 * Wraps one engine audio source per handle and lets other code reach it by instance id. The
 * constructor adds the source and enters it in two static maps, one leading to the handle and one
 * to the engine source; Destroy undoes both and then tells the listeners. Most calls go through
 * Source(), which gives null once the handle is destroyed or the source has gone with its object,
 * so each accessor needs a null branch. The pause flag is kept here beside the engine's own state,
 * because the routine that destroys finished sounds must tell a paused sound from an ended one.
 */
#include "audio/StreamingAudioSourceInterop.h"

#include "app/Dbg.h"
#include "storage/Storage.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Works from the id and looks the handle up again on each pass, since the handle may be destroyed
// between two frames and a stored pointer would then dangle.
engine::Routine WaitThenDestroy(int id, std::function<void()> callback)
{
    for (;;)
    {
        const StreamingAudioSourceInterop* handle = StreamingAudioSourceInterop::GetById(id);
        // A missing handle ends the wait too, so the callback also runs when somebody else
        // destroyed the sound first.
        if (!handle || !(handle->isPlaying() || handle->isPausing())) break;
        co_await engine::NextFrame();
    }
    if (callback) callback();
    // Looked up once more by id: if the callback has already destroyed the handle, this does
    // nothing.
    StreamingAudioSourceInterop::DestroyById(id);
}

} // namespace

StreamingAudioSourceInterop::StreamingAudioSourceInterop(std::string url, engine::Object& parent,
                                                         bool streamModeForWebGl)
    : m_url(std::move(url)), m_streamMode(streamModeForWebGl)
{
    // The engine mixer has no effects, listener effects or reverb zones to bypass.
    engine::AudioSource& added = parent.AddComponent<engine::AudioSource>();
    source = added;
    m_instance = added.GetInstanceID();
    // The two maps are filled together here and emptied together in Destroy. The second holds the
    // bare address of this handle, so the handle must not move while it is registered.
    audioSourceEmulationDict[m_instance] = source;
    audioSourceDict[m_instance] = this;
}

StreamingAudioSourceInterop::~StreamingAudioSourceInterop()
{
    Destroy();
}

engine::AudioSource* StreamingAudioSourceInterop::Source() const
{
    return m_instance != 0 ? source.Get() : nullptr;
}

bool StreamingAudioSourceInterop::isPlaying() const
{
    const engine::AudioSource* audio = Source();
    return audio && audio->IsPlaying();
}

bool StreamingAudioSourceInterop::isCanPlay() const
{
    const engine::AudioSource* audio = Source();
    return audio && audio->Clip();
}

bool StreamingAudioSourceInterop::loop() const
{
    const engine::AudioSource* audio = Source();
    return audio && audio->Loop();
}

void StreamingAudioSourceInterop::SetLoop(bool value)
{
    if (engine::AudioSource* audio = Source()) audio->SetLoop(value);
}

float StreamingAudioSourceInterop::volume() const
{
    const engine::AudioSource* audio = Source();
    return audio ? audio->Volume() : 0.0f;
}

void StreamingAudioSourceInterop::SetVolume(float value)
{
    engine::AudioSource* audio = Source();
    if (!audio) return;
    // A volume set by hand ends a running fade, which would otherwise write over it.
    if (auto* tweens = audio->GetWorld().GetSystem<engine::TweenManager>()) tweens->Kill(*audio);
    audio->SetVolume(value);
}

double StreamingAudioSourceInterop::time() const
{
    const engine::AudioSource* audio = Source();
    return audio ? audio->Time() : 0.0;
}

void StreamingAudioSourceInterop::SetTime(double seconds)
{
    if (engine::AudioSource* audio = Source()) audio->SetTime(seconds);
}

engine::AudioClip* StreamingAudioSourceInterop::clip() const
{
    const engine::AudioSource* audio = Source();
    return audio ? audio->Clip() : nullptr;
}

void StreamingAudioSourceInterop::SetClip(engine::AudioClip* value)
{
    engine::AudioSource* audio = Source();
    if (!audio) return;
    // The source is switched to the new clip before the old owned one is freed, so it does not
    // point at a freed clip in between.
    audio->SetClip(value);
    if (ownedClip.get() != value) ownedClip.reset();
}

void StreamingAudioSourceInterop::SetClip(std::unique_ptr<engine::AudioClip> value)
{
    engine::AudioSource* audio = Source();
    // With no source the clip passed in is freed on return, as this function already owns it.
    if (!audio) return;
    audio->SetClip(value.get());
    ownedClip = std::move(value);
}

engine::AudioGroup StreamingAudioSourceInterop::outputGroup() const
{
    const engine::AudioSource* audio = Source();
    return audio ? audio->OutputGroup() : engine::AudioGroup::Master;
}

void StreamingAudioSourceInterop::SetOutputGroup(engine::AudioGroup group)
{
    if (engine::AudioSource* audio = Source()) audio->SetOutputGroup(group);
}

void StreamingAudioSourceInterop::SetMute(bool value)
{
    if (engine::AudioSource* audio = Source()) audio->SetMute(value);
}

double StreamingAudioSourceInterop::duration() const
{
    const engine::AudioClip* current = clip();
    return current ? current->Length() : 0.0;
}

void StreamingAudioSourceInterop::Play(double fromSec, double toSec)
{
    engine::AudioSource* audio = Source();
    if (audio)
    {
        const double length = duration();
        // With a 10 s clip, 4 starts at 4 s, while -1 or 10 is out of range and leaves the
        // position as it is.
        if (fromSec >= 0.0 && fromSec < length) audio->SetTime(fromSec);
        audio->Play();
        if (toSec >= 0.0 && toSec < length)
        {
            // The end is set on the audio clock, not as a clip position: Play(2, 5) at clock time
            // 100 ends at 103.
            const double now = audio->GetWorld().GetOrAddSystem<engine::AudioSystem>().DspTime();
            audio->SetScheduledEndTime(now + toSec - fromSec);
        }
    }
    m_pausing = false;
}

void StreamingAudioSourceInterop::Pause()
{
    if (engine::AudioSource* audio = Source()) audio->Pause();
    // This flag keeps WaitThenDestroy waiting; without it a paused sound would look finished and
    // be destroyed.
    m_pausing = true;
}

void StreamingAudioSourceInterop::UnPause()
{
    if (engine::AudioSource* audio = Source()) audio->UnPause();
    m_pausing = false;
}

void StreamingAudioSourceInterop::Stop()
{
    if (engine::AudioSource* audio = Source()) audio->Stop();
    m_pausing = false;
}

void StreamingAudioSourceInterop::Destroy()
{
    m_pausing = false;
    // A zero id marks a handle already destroyed, so the destructor can call this after an
    // explicit Destroy without telling the listeners twice.
    if (m_instance == 0) return;
    const auto registered = audioSourceEmulationDict.find(m_instance);
    if (registered != audioSourceEmulationDict.end())
    {
        // The source may already have gone with its object; then only the map entry is left to
        // remove.
        if (engine::AudioSource* audio = registered->second.Get())
        {
            audio->Stop();
            engine::World& world = audio->GetWorld();
            if (!world.IsTearingDown()) world.DestroyImmediate(*audio);
        }
        audioSourceEmulationDict.erase(registered);
    }
    // The id is unregistered and zeroed before the listeners run, so they see an invalid handle,
    // and a nested Destroy returns early.
    audioSourceDict.erase(m_instance);
    m_instance = 0;
    source.Reset();
    ownedClip.reset();
    // Listeners may drop the last owner of this handle: they run on a copy, and nothing of
    // the handle is touched afterwards.
    auto listeners = std::move(invalidated);
    invalidated.clear();
    for (auto& [subscription, callback] : listeners)
        if (callback) callback(*this);
}

void StreamingAudioSourceInterop::DoFade(float endValue, float duration, std::function<void()> callback)
{
    engine::AudioSource* audio = Source();
    if (!audio) return;
    // A tween on the frame clock, owned by the engine source: it dies with the sound, and a new
    // fade replaces the one running (whose callback is dropped).
    auto& tweens = audio->GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Kill(*audio);
    // The tween calls the getter and setter only while the source lives.
    const engine::TweenHandle fade = tweens.To<float>(
        *audio, [audio] { return audio->Volume(); }, [audio](float value) { audio->SetVolume(value); },
        endValue, duration);
    // The volume changes slowly at first and fast at the end: a fade from 1 to 0 is still near
    // 0.87 at half time.
    fade.SetEase(engine::Ease::InCirc);
    if (callback) fade.OnComplete(std::move(callback));
}

void StreamingAudioSourceInterop::SetPosition3d(engine::Vec3 p)
{
    // Cleared first so that a repeated call rebuilds the curve instead of appending a second set
    // of keys.
    spatial.rolloffCurve.clear();
    // Fine keys near the source, where the gain changes fast; coarse ones further out.
    for (int i = 0; i < 100; ++i)
    {
        // These keys cover fractions 0 to 0.099, the first 49.5 units. The gain is 1 up to 1 unit
        // (0.002) and then falls as 1/distance: 0.01 is 5 units, gain 0.2.
        const float t = static_cast<float>(i) * 0.001f;
        spatial.rolloffCurve.push_back({t, 1.0f / std::max(1.0f, 500.0f * t)});
    }
    // Appended in rising distance, so the keys stay sorted; the gains run from 1/150 at 0.3 to
    // 1/450 at 0.9.
    for (const float t : {0.3f, 0.5f, 0.7f, 0.9f})
        spatial.rolloffCurve.push_back({t, 1.0f / std::max(1.0f, 500.0f * t)});
    // These two distances match the 1 and 500 written into the curve above, so change them
    // together.
    spatial.minDistance = 1.0f;
    spatial.maxDistance = 500.0f;
    spatial.spatialBlend = 1.0f;
    spatial.dopplerLevel = 0.0f;
    if (engine::AudioSource* audio = Source()) audio->GetObject().SetPosition(p);
}

engine::RoutineHandle StreamingAudioSourceInterop::DestroyAudioWhenFinished(engine::Component& comp,
                                                                            std::function<void()> callback)
{
    // The routine gets the id and not this handle, so dropping the handle early leaves it nothing
    // stale to use.
    return comp.StartRoutine(WaitThenDestroy(m_instance, std::move(callback)));
}

int StreamingAudioSourceInterop::SubscribeInvalidated(InvalidatedCallback callback)
{
    // Numbers are not reused within a handle, so unsubscribing twice cannot remove a later
    // listener.
    const int subscription = nextSubscription++;
    invalidated.emplace_back(subscription, std::move(callback));
    return subscription;
}

void StreamingAudioSourceInterop::UnsubscribeInvalidated(int subscription)
{
    std::erase_if(invalidated, [subscription](const auto& entry) { return entry.first == subscription; });
}

StreamingAudioSourceInterop* StreamingAudioSourceInterop::GetById(int id)
{
    // The pointer is not owning and is good only until the handle is destroyed; keep the id across
    // frames instead.
    const auto found = audioSourceDict.find(id);
    return found != audioSourceDict.end() ? found->second : nullptr;
}

void StreamingAudioSourceInterop::PauseById(int id)
{
    if (StreamingAudioSourceInterop* handle = GetById(id)) handle->Pause();
}

void StreamingAudioSourceInterop::UnPauseById(int id)
{
    if (StreamingAudioSourceInterop* handle = GetById(id)) handle->UnPause();
}

void StreamingAudioSourceInterop::DestroyById(int id)
{
    if (StreamingAudioSourceInterop* handle = GetById(id)) handle->Destroy();
}

int StreamingAudioSourceInterop::GetAudioSorceCount()
{
    // A source that went with its object is still counted until its handle is destroyed.
    return static_cast<int>(audioSourceEmulationDict.size());
}

void StreamingAudioSourceInterop::ShowAudioSourceDictList()
{
    for (const auto& [id, handle] : audioSourceDict)
        Dbg::LogWarning("audioSourceDict  id = " + std::to_string(id) + " " +
                        Storage::GetFileName(handle->Url()));
}

float StreamingAudioSourceInterop::linearRolloff(float distance01, float refDistance, float rolloffFactor,
                                                 float maxDistance)
{
    // Distances below refDistance count as refDistance, giving gain 1. With reference 100, maximum
    // 500 and factor 1, 0.6 is 300 units and gives 1 - 200/400 = 0.5. maxDistance must differ from
    // refDistance, or the division is by zero.
    const float d = std::max(refDistance, distance01 * maxDistance);
    return 1.0f - (std::min(d, maxDistance) - refDistance) / (maxDistance - refDistance) * rolloffFactor;
}

float StreamingAudioSourceInterop::inverseRolloff(float distance01, float refDistance, float rolloffFactor,
                                                  float maxDistance)
{
    // With reference 1, factor 1 and maximum 500, 0.01 is 5 units and gives 1/5 = 0.2, the same
    // gain as the curve built in SetPosition3d.
    const float d = std::max(refDistance, distance01 * maxDistance);
    return refDistance / ((d - refDistance) * rolloffFactor + refDistance);
}

float StreamingAudioSourceInterop::expRolloff(float distance01, float refDistance, float rolloffFactor,
                                              float maxDistance)
{
    // A power law on d/refDistance, so refDistance must not be 0. With reference 1 and factor 2, 5
    // units give 5 to the power -2, or 0.04.
    const float d = std::max(refDistance, distance01 * maxDistance);
    return std::pow(d / refDistance, -rolloffFactor);
}

} // namespace pelluvia
