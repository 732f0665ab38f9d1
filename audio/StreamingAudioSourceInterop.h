#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Component;
class Object;
} // namespace engine

namespace pelluvia
{

// One playing sound: a handle that owns one engine audio source (added to an object it does
// not own) and is registered under the source's instance id, so code that kept only the id
// can pause, resume or destroy the sound later. Destroy (or dropping the handle) removes the
// engine source and invalidates the id for everybody at once; the object stays.
//
// The handle may hold a clip of its own (a downloaded one) or play a clip owned elsewhere;
// a clip that goes away stops the source. Times are seconds, volumes 0..1. Operations on an
// invalid handle, or on one whose object is gone, do nothing and read false, 0 or no clip.
// Main thread only.
class StreamingAudioSourceInterop final
{
public:
    using InvalidatedCallback = std::function<void(StreamingAudioSourceInterop& handle)>;

    // One key of the distance roll-off curve: distance as a fraction of maxDistance, and gain.
    struct RolloffKey
    {
        float distance01 = 0.0f;
        float gain = 1.0f;
    };
    // How the sound falls off with distance (scene units); spatialBlend 0 is flat 2D.
    struct Spatial
    {
        std::vector<RolloffKey> rolloffCurve;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        float spatialBlend = 0.0f;
        float dopplerLevel = 1.0f;
    };

    StreamingAudioSourceInterop(std::string url, engine::Object& parent, bool streamModeForWebGl);
    ~StreamingAudioSourceInterop();
    StreamingAudioSourceInterop(const StreamingAudioSourceInterop&) = delete;
    StreamingAudioSourceInterop& operator=(const StreamingAudioSourceInterop&) = delete;

    // The engine source's instance id; 0 once destroyed.
    int Id() const { return m_instance; }
    // The URL or local-file URL the sound came from.
    const std::string& Url() const { return m_url; }
    bool IsStream() const { return m_streamMode; }
    bool IsValid() const { return m_instance != 0; }

    bool isPlaying() const;
    // Set by Pause; cleared by Play, UnPause, Stop and Destroy.
    bool isPausing() const { return m_pausing; }
    // The engine source exists and holds a clip.
    bool isCanPlay() const;

    bool loop() const;
    void SetLoop(bool value);
    float volume() const;
    void SetVolume(float value);
    double time() const;
    void SetTime(double seconds);
    engine::AudioClip* clip() const;
    // A clip owned elsewhere (null clears). A clip the handle owned before is dropped unless
    // it is this one.
    void SetClip(engine::AudioClip* value);
    // A clip the handle keeps for as long as it plays it.
    void SetClip(std::unique_ptr<engine::AudioClip> value);
    engine::AudioGroup outputGroup() const;
    void SetOutputGroup(engine::AudioGroup group);
    void SetMute(bool value);
    // Length of the clip in seconds; 0 without source or clip.
    double duration() const;

    // Plays from fromSec (when 0 <= fromSec < duration; otherwise from where the source is)
    // and, when 0 <= toSec < duration, stops after toSec - fromSec seconds of audio clock.
    // Play(-1, -1) just starts the source.
    void Play(double fromSec, double toSec);
    void Pause();
    void UnPause();
    void Stop();
    // Stops and removes the engine source, unregisters the id, raises `invalidated` once and
    // drops its listeners. Harmless when repeated.
    void Destroy();

    // Tweens the volume to endValue over `duration` s of the frame clock (circular ease-in; dies
    // with the source; a new fade drops the old one and its callback), then calls `callback`.
    void DoFade(float endValue, float duration, std::function<void()> callback);

    // Inverse-distance roll-off over 500 units (minimum distance 1), fully 3D, no Doppler,
    // and the object moved to `p`. The engine mixes in 2D: the roll-off is kept on the handle
    // for a spatial mixer, the position is applied.
    void SetPosition3d(engine::Vec3 p);
    const Spatial& SpatialSettings() const { return spatial; }

    // A routine on `comp` that waits while the sound plays or is paused, then calls
    // `callback` (when given) and destroys the handle. Ends with `comp`.
    engine::RoutineHandle DestroyAudioWhenFinished(engine::Component& comp, std::function<void()> callback);

    // Listeners of the invalidation; the id is for unsubscribing.
    int SubscribeInvalidated(InvalidatedCallback callback);
    void UnsubscribeInvalidated(int subscription);

    // ---- the registry ----
    static StreamingAudioSourceInterop* GetById(int id);
    static void PauseById(int id);
    static void UnPauseById(int id);
    static void DestroyById(int id);
    // Engine sources registered.
    static int GetAudioSorceCount();
    // Developer aid: one warning line per registered handle.
    static void ShowAudioSourceDictList();

    // Roll-off formulas; d = max(refDistance, distance01 x maxDistance).
    static float linearRolloff(float distance01, float refDistance, float rolloffFactor, float maxDistance);
    static float inverseRolloff(float distance01, float refDistance, float rolloffFactor, float maxDistance);
    static float expRolloff(float distance01, float refDistance, float rolloffFactor, float maxDistance);

private:
    engine::AudioSource* Source() const;

    int m_instance = 0;
    std::string m_url;
    bool m_pausing = false;
    bool m_streamMode = false;
    std::vector<std::pair<int, InvalidatedCallback>> invalidated;
    int nextSubscription = 1;

    engine::Handle<engine::AudioSource> source;
    std::unique_ptr<engine::AudioClip> ownedClip;
    Spatial spatial;

    static inline std::map<int, StreamingAudioSourceInterop*> audioSourceDict;
    static inline std::map<int, engine::Handle<engine::AudioSource>> audioSourceEmulationDict;
};

} // namespace pelluvia
