#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioClip;
class AudioSource;
class Object;
} // namespace engine

namespace pelluvia
{

class StreamingAudioSourceInterop;
class storyFrame;

// One audio player: voice-over, sound, music or bell. Its kind fixes its default volume and
// whether the user's settings let it play (the sound setting gates sound and bell, the music
// setting music; voice-over always plays). It plays one current clip through its own source
// (StreamingAudioSourceInterop, owned by the player once assigned), fires one-shot effects on
// short-lived objects, starts extra sources for animation sounds, reports the end of a
// voice-over, and, as the music player, measures progress, counts listening and detects the
// end of a track for the background-music controller's play list.
//
// Volumes are 0..1; wherever an operation takes a volume, -1 means the kind volume. Clips
// passed in are owned by the caller (packed clips loaded here are owned by the player).
// Operations on a player without a source do nothing. Main thread only.
class AudioControlBase : public PelluviaBehaviour
{
public:
    enum class AudioKind
    {
        Voiceover = 0,
        Sound = 1,
        Music = 2,
        Bell = 3,
    };

    // Gets the URL of the source that ended, or the next play-list path for the music scene.
    using OnEndPlayCallback = std::function<void(const std::string& url)>;
    // Slots of a clip array; empty slots are null.
    using ClipSlots = std::vector<engine::AudioClip*>;

    // Raised by a music player each time it counts a track as listened: whether the track is
    // one of the stored story list (else the music list), how many names of that list have
    // been listened to at least once, and the list's length (0 when no list was stored).
    static inline engine::Signal<bool, int, int> trackListened;
    // Raised by PlayKeyAudio when it finds frames but plays none (no frame matches, or there is
    // no source), with the keys, each followed by "; ".
    static inline engine::Signal<const std::string&> keyAudioMissing;

    // Prefix of the listening counters in the preferences store: content names a counter by
    // its file's bare name, and must not reach the app's own keys.
    static constexpr std::string_view listenedCounterPrefix = "listened/";
    static std::string ListenedCounterKey(std::string_view fileName);

    AudioControlBase();
    ~AudioControlBase() override;

    float musicVolume_ = 0.8f;
    float soundVolume_ = 0.1f;
    float bellVolume_ = 0.1f;
    float voiceoverVolume_ = 1.0f;
    // The volume of the plain one-shot PlayNewAudioOnce(clip), shared by all players.
    static inline float staticSoundVolume = 0.2f;
    // Index of the clip PlayRandomAudio played last, whatever array it was.
    int audioIndex = 0;
    // StopAudio destroys the source in stream mode, else stops it and clears its clip.
    bool streamMode = true;
    AudioKind audioKind = AudioKind::Voiceover;
    // One-shots of this player go to the sound control's "Voiceover2" group (a group of its
    // own volume; the mixer lowers nothing under it).
    bool isDuckOthers = false;
    // Ids of the extra sources started by PlayNewAudioSourceOnce, each once.
    std::vector<int> audioSorceIdxs;
    // Last play progress in percent (music player).
    int playProgress = 0;
    // Whether the current pass over the listening threshold has been counted.
    bool counted = true;
    // Percent of a track that counts as listened; read from the server at the start step.
    int listenedThreshold = 75;

    const std::shared_ptr<StreamingAudioSourceInterop>& audioSource() const { return _audioSource; }
    // The player owns the source from now on; the previous one is dropped, and destroyed when
    // nothing else holds it.
    void SetAudioSource(std::shared_ptr<StreamingAudioSourceInterop> value);
    bool isMuteAll() const { return _muteAll; }

    // ---- the current clip ----
    // Plays `audioClip` (null: the source's clip) as the current clip: the kind becomes
    // `kind`, the loop flag, volume and mute are set, a new clip starts from the source's
    // position, the same clip only when it is not already playing; always when the kind may.
    void PlayAudio(engine::AudioClip* audioClip, bool loop, AudioKind kind, float newVolume);
    void PlayAudio(bool loop);
    void PlayAudio(bool loop, float newVolume);
    bool IsPlaying() const;
    // Paused by PauseAudio.
    bool IsPausing() const;
    void StopAudio();
    // Pauses at once (fadeDur 0: callback not called) or after fading to silence over
    // fadeDur seconds, then restores the volume and calls `callback`. Only while playing.
    void PauseAudio(float fadeDur, std::function<void()> callback);
    void UnPauseAudio();
    // Applied at once to a playing source, otherwise at the next PlayAudio.
    void MuteAll(bool mute);

    // ---- one-shots and extra sources ----
    // A new engine source on `parenObj` (own object when null). Without a clip, or when the
    // kind may not play, it is returned silent. With autoDestruct it is removed after one clip
    // length; otherwise it loops and the caller owns it.
    engine::AudioSource& PlayNewAudio(engine::AudioClip* audioClip, float volume, bool autoDestruct,
                                      engine::Object* parenObj);
    engine::AudioSource& PlayNewAudio(engine::AudioClip* audioClip, bool autoDestruct);
    engine::AudioSource& PlayNewAudioLoop(engine::AudioClip* audioClip);
    // A one-shot on an object "One Shot Audio" under "OneShotAudiosObj" at `pos`, removed
    // when the clip has played.
    void PlayClipAt(engine::AudioClip* clip, float newVolume, engine::Vec3 pos);
    void PlayNewAudioOnce(engine::AudioClip* audioClip, float newVolume);
    // The usual way screens play a short effect: at staticSoundVolume.
    void PlayNewAudioOnce(engine::AudioClip* audioClip);
    // One clip of the array, never the same index twice in a row when it has two or more;
    // empty slots first loaded from "Sounds/" + name + index. The bell volume by default.
    void PlayRandomAudio(ClipSlots& audioClips, std::string_view name, float newVolume);
    void PlayRandomAudio(ClipSlots& audioClips, std::string_view name);
    // When the first slot is empty, every slot i gets the packed sound "Sounds/" + name + i
    // (missing ones are logged and stay empty). Returns the array.
    ClipSlots& LoadAudioArray(ClipSlots& clipArray, std::string_view name);
    // Plays an extra source (an animation sound) and remembers its id.
    int PlayNewAudioSourceOnce(StreamingAudioSourceInterop& audioSorceI, float newVolume);
    // true pauses, false resumes every remembered extra source.
    void PauseAllAudioSrsOncePlay(bool value);
    // Stops the player's routines and forgets the ids; the sources belong to their owner.
    void DestroyAllAudioSrsOncePlay();

    // ---- key phrases of a voice-over already on the source ----
    // Plays the first frame whose phrase is one of `keys` from its start to its end time
    // (test mode trims 0.1 s at both ends) and returns the length played; -1 without frames,
    // 0 (keyAudioMissing) when no frame matches or there is no source.
    float PlayKeyAudio(const std::vector<storyFrame>& frames, std::string_view key);
    float PlayKeyAudio(const std::vector<storyFrame>& frames, const std::vector<std::string>& keys,
                       bool testMode);

    // ---- rules ----
    float GetVolume(AudioKind kind) const;
    static bool IsMayPlay(AudioKind kind);
    // The duration progress is measured against: the clip's length (0 without a clip).
    void FixDuration();
    float FixedDur() const { return fixedDur; }
    // While the source plays: the progress in percent, wrapping at 100; otherwise the track-end
    // check runs and the last progress is returned.
    int UpdateProgress();

    // At most one subscriber; a new one replaces the old.
    void SubscribeOnEndPlay(OnEndPlayCallback callback);
    void UnsubscribeOnEndPlay();

    void Start() override;
    void Update() override;

protected:
    // The packed sound at `resourcePath` ("Sounds/..."), decoded now and owned by the player;
    // null (logged) when it is missing.
    engine::AudioClip* LoadPackedClip(std::string_view resourcePath);

private:
    void TrackEndCheck();
    void CountListening(int progress);
    void CheckVoiceoverEnd();
    engine::Object& OneShotParent();

    std::shared_ptr<StreamingAudioSourceInterop> _audioSource;
    engine::Handle<engine::Object> OneShotAudiosObj;
    bool _muteAll = false;
    float fixedDur = -1.0f;
    OnEndPlayCallback OnEndPlay;
    std::vector<std::unique_ptr<engine::AudioClip>> packedClips;
    std::mt19937 random{std::random_device{}()};
};

} // namespace pelluvia
