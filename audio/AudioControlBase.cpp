/*
 * Runs one audio player around a source object: PlayAudio sets it up, and Update then watches it
 * frame by frame. For music, Update turns the position into a percentage and hands it to the
 * listening counter; once the source no longer plays, the same progress call looks for the end of
 * a track and may start the next one through the background-music controller. For voice-over, the
 * end is reported to the subscriber once. Either path can drop or replace the source, so the steps
 * that follow check it again. One-shots and extra sources run beside the current clip.
 */
#include "audio/AudioControlBase.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/storyFrame.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace pelluvia
{

namespace
{

// The text after the URL's last "/", cut before its first "?" unless that is its first
// character.
std::string BareName(std::string_view url)
{
    // "a/b/song.ogg?v=2" becomes "song.ogg?v=2" here, and the cut at index 8 below leaves
    // "song.ogg". Text without a slash is taken whole, and "?x" stays as it is because its "?"
    // stands at 0.
    const std::size_t slash = url.rfind('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    const std::size_t query = name.find('?');
    if (query != std::string_view::npos && query > 0) name = name.substr(0, query);
    return std::string(name);
}

// Splits at runs of whitespace, so empty text gives an empty list, and a name with a space in it
// would come out as two entries.
std::vector<std::string> ListNames(std::string_view listText)
{
    std::vector<std::string> names;
    std::istringstream words{std::string(listText)};
    for (std::string name; words >> name;)
        names.push_back(name);
    return names;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares AudioClip,
// and destroying the unique_ptr clips needs the complete type.
AudioControlBase::AudioControlBase() = default;
AudioControlBase::~AudioControlBase() = default;

std::string AudioControlBase::ListenedCounterKey(std::string_view fileName)
{
    return std::string(listenedCounterPrefix) + std::string(fileName);
}

// Changes only the pointer: loop, volume, mute and the measured duration are set for the new
// source by the next PlayAudio.
void AudioControlBase::SetAudioSource(std::shared_ptr<StreamingAudioSourceInterop> value)
{
    _audioSource = std::move(value);
}

// ---- the current clip ----

void AudioControlBase::PlayAudio(engine::AudioClip* audioClip, bool loop, AudioKind kind, float newVolume)
{
    StreamingAudioSourceInterop* current = _audioSource.get();
    if (!current) return;
    // Set first, because the default volume and the permission check below both read it. With kind
    // Sound and newVolume -1 the source gets soundVolume_, 0.1 unless changed. The kind changes
    // even when the user's settings then keep the clip silent.
    audioKind = kind;
    current->SetLoop(loop);
    current->SetVolume(newVolume == -1.0f ? GetVolume(audioKind) : newVolume);
    current->SetMute(_muteAll);
    // A null clip also counts as new: the source keeps the clip it has, but Play is called even if
    // it is already running. Passing the clip that is already set leaves a running source
    // undisturbed.
    const bool isNew = !audioClip || !current->clip() || audioClip != current->clip();
    if (isNew)
    {
        // The clip is set even when the kind may not play, so a later PlayAudio without a clip can
        // start it.
        if (audioClip) current->SetClip(audioClip);
        if (IsMayPlay(audioKind)) current->Play(-1.0, -1.0);
    }
    else if (IsMayPlay(audioKind) && !current->isPlaying())
    {
        current->Play(-1.0, -1.0);
    }
    // Must come after SetClip, or progress would be measured against the previous clip's length.
    FixDuration();
}

void AudioControlBase::PlayAudio(bool loop)
{
    PlayAudio(nullptr, loop, audioKind, -1.0f);
}

void AudioControlBase::PlayAudio(bool loop, float newVolume)
{
    PlayAudio(nullptr, loop, audioKind, newVolume);
}

bool AudioControlBase::IsPlaying() const
{
    return _audioSource && _audioSource->isPlaying();
}

bool AudioControlBase::IsPausing() const
{
    return _audioSource && _audioSource->isPausing();
}

void AudioControlBase::StopAudio()
{
    if (!_audioSource) return;
    if (streamMode)
    {
        // Destroy is called explicitly because the pointer is shared: reset alone would only give
        // up this player's reference while another holder kept the source alive. Afterwards the
        // player has no source until SetAudioSource is called.
        _audioSource->Destroy();
        _audioSource.reset();
        return;
    }
    _audioSource->Stop();
    _audioSource->SetClip(static_cast<engine::AudioClip*>(nullptr));
}

void AudioControlBase::PauseAudio(float fadeDur, std::function<void()> callback)
{
    if (!_audioSource || !_audioSource->isPlaying()) return;
    // Read before the fade starts, since the fade brings the source's volume down to 0 and this
    // value is what gets restored.
    const float volume = _audioSource->volume();
    if (fadeDur == 0.0f)
    {
        _audioSource->Pause();
        return;
    }
    // A weak reference, so the pending fade does not keep alive a source that StopAudio or
    // SetAudioSource has dropped. In that case the pause is skipped, but the callback is still
    // called when the fade completes.
    std::weak_ptr<StreamingAudioSourceInterop> fading = _audioSource;
    _audioSource->DoFade(0.0f, fadeDur,
                         [fading, volume, callback = std::move(callback)]
                         {
                             if (const auto handle = fading.lock())
                             {
                                 handle->Pause();
                                 // Restored only after the pause, so the old volume is not heard,
                                 // and UnPauseAudio resumes at it.
                                 handle->SetVolume(volume);
                             }
                             if (callback) callback();
                         });
}

void AudioControlBase::UnPauseAudio()
{
    // The setting is asked again on resuming: music paused while allowed stays paused if music has
    // been switched off since.
    if (!_audioSource || !IsMayPlay(audioKind)) return;
    if (!_audioSource->isPlaying() && _audioSource->isPausing()) _audioSource->UnPause();
}

void AudioControlBase::MuteAll(bool mute)
{
    _muteAll = mute;
    if (_audioSource && _audioSource->isPlaying()) _audioSource->SetMute(mute);
}

// ---- one-shots and extra sources ----

engine::AudioSource& AudioControlBase::PlayNewAudio(engine::AudioClip* audioClip, float volume,
                                                    bool autoDestruct, engine::Object* parenObj)
{
    engine::Object& parent = parenObj ? *parenObj : GetObject();
    engine::AudioSource& added = parent.AddComponent<engine::AudioSource>();
    // The component is added before this check because the method returns a reference and needs a
    // source to return even when nothing will sound.
    if (!audioClip || !IsMayPlay(audioKind)) return added;
    added.SetClip(audioClip);
    added.SetMute(_muteAll);
    added.Play();
    added.SetVolume(volume == -1.0f ? GetVolume(audioKind) : volume);
    added.SetLoop(true);
    if (autoDestruct)
    {
        // A handle rather than the reference: the source or its parent may be gone before the
        // delay is over, and Get is then null.
        const engine::Handle<engine::AudioSource> once = added;
        Invoke(
            [once]
            {
                if (engine::AudioSource* live = once.Get()) live->GetWorld().Destroy(*live);
            },
            static_cast<float>(audioClip->Length()));
    }
    return added;
}

engine::AudioSource& AudioControlBase::PlayNewAudio(engine::AudioClip* audioClip, bool autoDestruct)
{
    return PlayNewAudio(audioClip, soundVolume_, autoDestruct, nullptr);
}

engine::AudioSource& AudioControlBase::PlayNewAudioLoop(engine::AudioClip* audioClip)
{
    return PlayNewAudio(audioClip, soundVolume_, true, nullptr);
}

engine::Object& AudioControlBase::OneShotParent()
{
    // The parent is created on first use and kept by handle, so if the object has been destroyed
    // meanwhile, the next one-shot creates a fresh one.
    if (engine::Object* existing = OneShotAudiosObj.Get()) return *existing;
    engine::Object& created = GetWorld().CreateObject("OneShotAudiosObj");
    OneShotAudiosObj = created;
    return created;
}

void AudioControlBase::PlayClipAt(engine::AudioClip* clip, float newVolume, engine::Vec3 pos)
{
    if (!clip || !IsMayPlay(audioKind)) return;
    engine::AudioSource& oneShot = engine::AudioSource::PlayClipAtPoint(
        GetWorld(), *clip, pos, newVolume == -1.0f ? GetVolume(audioKind) : newVolume, &OneShotParent());
    // Without a sound control or its voiceGroup2 the one-shot still plays, on the output it was
    // created with.
    if (isDuckOthers)
        if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
            sound && sound->voiceGroup2)
            oneShot.SetOutputGroup(*sound->voiceGroup2);
    oneShot.SetMute(_muteAll);
    oneShot.SetLoop(false);
}

void AudioControlBase::PlayNewAudioOnce(engine::AudioClip* audioClip, float newVolume)
{
    PlayClipAt(audioClip, newVolume, engine::Vec3(0.0f));
}

void AudioControlBase::PlayNewAudioOnce(engine::AudioClip* audioClip)
{
    PlayClipAt(audioClip, staticSoundVolume, engine::Vec3(0.0f));
}

void AudioControlBase::PlayRandomAudio(ClipSlots& audioClips, std::string_view name, float newVolume)
{
    LoadAudioArray(audioClips, name);
    const int count = static_cast<int>(audioClips.size());
    if (count == 0) return;
    int index = 0;
    if (count >= 2)
    {
        // Drawn among the other slots, so one player never repeats an index.
        const bool lastInRange = audioIndex >= 0 && audioIndex < count;
        // With 4 slots and last index 1 the draw is 0..2, and the step below maps 0, 1, 2 to 0, 2,
        // 3, leaving each other slot equally likely. If the last index lies outside this array,
        // which can happen when a shorter one is passed, all slots are drawn. As audioIndex starts
        // at 0, a player's first draw from two or more slots skips slot 0.
        std::uniform_int_distribution<int> draw(0, lastInRange ? count - 2 : count - 1);
        index = draw(random);
        if (lastInRange && index >= audioIndex) ++index;
    }
    PlayClipAt(audioClips[static_cast<std::size_t>(index)], newVolume, engine::Vec3(0.0f));
    audioIndex = index;
}

void AudioControlBase::PlayRandomAudio(ClipSlots& audioClips, std::string_view name)
{
    PlayRandomAudio(audioClips, name, bellVolume_);
}

AudioControlBase::ClipSlots& AudioControlBase::LoadAudioArray(ClipSlots& clipArray, std::string_view name)
{
    // Only the first slot decides: once it is filled, the array counts as loaded and gaps further
    // on are not retried. The caller sets the number of slots, so an empty array stays empty.
    if (clipArray.empty() || clipArray.front()) return clipArray;
    for (std::size_t i = 0; i < clipArray.size(); ++i)
        clipArray[i] = LoadPackedClip("Sounds/" + std::string(name) + std::to_string(i));
    return clipArray;
}

engine::AudioClip* AudioControlBase::LoadPackedClip(std::string_view resourcePath)
{
    const auto file =
        GetWorld().GetOrAddSystem<engine::Resources>().Locate(resourcePath, {".ogg", ".wav", ".mp3"});
    if (!file)
    {
        Dbg::LogWarning("AudioClip: " + std::string(resourcePath) + " not found!");
        return nullptr;
    }
    auto clip = engine::AudioClip::DecodeFile(*file);
    // A file that is found but cannot be decoded gives null too, without the warning above.
    if (clip->LoadState() != engine::AudioLoadState::Loaded) return nullptr;
    // Stored as unique_ptr so that the raw pointers handed out stay valid when the vector grows.
    // The clips live as long as the player, so slots filled from here must not be used after it is
    // gone.
    packedClips.push_back(std::move(clip));
    return packedClips.back().get();
}

int AudioControlBase::PlayNewAudioSourceOnce(StreamingAudioSourceInterop& audioSorceI, float newVolume)
{
    audioSorceI.SetVolume(newVolume == -1.0f ? GetVolume(audioKind) : newVolume);
    audioSorceI.SetMute(_muteAll);
    audioSorceI.Play(-1.0, -1.0);
    const int id = audioSorceI.Id();
    // Keeps each id once however often its source is replayed, so pausing or resuming all reaches
    // a source a single time.
    if (std::find(audioSorceIdxs.begin(), audioSorceIdxs.end(), id) == audioSorceIdxs.end())
        audioSorceIdxs.push_back(id);
    return id;
}

void AudioControlBase::PauseAllAudioSrsOncePlay(bool value)
{
    // Works through ids because these sources belong to others; the player keeps no pointer to
    // them.
    for (const int id : audioSorceIdxs)
    {
        if (value)
            StreamingAudioSourceInterop::PauseById(id);
        else
            StreamingAudioSourceInterop::UnPauseById(id);
    }
}

void AudioControlBase::DestroyAllAudioSrsOncePlay()
{
    StopAllRoutines();
    audioSorceIdxs.clear();
}

// ---- key phrases ----

float AudioControlBase::PlayKeyAudio(const std::vector<storyFrame>& frames, std::string_view key)
{
    return PlayKeyAudio(frames, std::vector<std::string>{std::string(key)}, false);
}

float AudioControlBase::PlayKeyAudio(const std::vector<storyFrame>& frames,
                                     const std::vector<std::string>& keys, bool testMode)
{
    if (frames.empty()) return -1.0f;
    // Phrases in the frames are UTF-16, so the keys are converted once before the search.
    std::vector<std::u16string> wanted;
    for (const std::string& key : keys)
        wanted.push_back(engine::Utf::ToUtf16(key));
    // The order of the frames decides, not that of the keys: for keys "b", "a" and frames "a", "b"
    // the frame "a" is played.
    const auto frame =
        std::find_if(frames.begin(), frames.end(),
                     [&wanted](const storyFrame& f)
                     { return std::find(wanted.begin(), wanted.end(), f.phraseText) != wanted.end(); });
    if (frame != frames.end() && testMode)
        Dbg::LogShowOnScreen("AudioKey " + engine::Utf::ToUtf8(frame->phraseText) + " found - PLAY",
                             Dbg::Green);
    if (frame != frames.end() && _audioSource)
    {
        // A frame from 2.0 to 3.5 s plays in full and returns 1.5; in test mode it plays from 2.1
        // to 3.4 and returns 1.3.
        const float trim = testMode ? 0.1f : 0.0f;
        const float from = frame->start_timestamp + trim;
        const float to = frame->end_timestamp - trim;
        _audioSource->Play(from, to);
        return to - from;
    }
    std::string joined;
    for (const std::string& key : keys)
        joined += key + "; ";
    keyAudioMissing.Raise(joined);
    return 0.0f;
}

// ---- rules ----

float AudioControlBase::GetVolume(AudioKind kind) const
{
    switch (kind)
    {
    case AudioKind::Voiceover:
        return voiceoverVolume_;
    case AudioKind::Sound:
        return soundVolume_;
    case AudioKind::Music:
        return musicVolume_;
    case AudioKind::Bell:
        return bellVolume_;
    }
    // Reached only by a value outside the enum, which gets full volume here, while IsMayPlay
    // refuses it.
    return 1.0f;
}

// Reads the settings on each call, so a changed setting applies to the next start or resume; it
// does not stop what is already playing.
bool AudioControlBase::IsMayPlay(AudioKind kind)
{
    switch (kind)
    {
    case AudioKind::Voiceover:
        return true;
    case AudioKind::Sound:
    case AudioKind::Bell:
        return Settings::SoundOn();
    case AudioKind::Music:
        return Settings::MusicOn();
    }
    return false;
}

void AudioControlBase::FixDuration()
{
    // The clip's true length at every sampling rate: the half-length rule some decoders need
    // for 22050 Hz is not one of ours.
    fixedDur = _audioSource ? static_cast<float>(_audioSource->duration()) : 0.0f;
}

int AudioControlBase::UpdateProgress()
{
    if (_audioSource && _audioSource->isPlaying())
    {
        // Guards the division: while the length is unknown or 0, the last progress is kept.
        if (fixedDur > 0.0f)
        {
            // At 30 s of 120 s the ratio is 25, so p is 26. Just past 98 % p reaches 100 and wraps
            // to 0, and at the very end 101 becomes 1. The result stays within 0..99, and the drop
            // near the end lets CountListening arm itself for the next pass.
            const int p = static_cast<int>(std::ceil(_audioSource->time() / fixedDur * 100.0)) + 1;
            playProgress = p - 100 * static_cast<int>(std::floor(p / 100.0));
        }
        return playProgress;
    }
    TrackEndCheck();
    return playProgress;
}

// Runs on frames where the music source is not playing and decides whether that silence is the end
// of a track. If so, it picks what follows: the next list entry, given to the subscriber or
// started here, or the same track again through the controller.
void AudioControlBase::TrackEndCheck()
{
    const StreamingAudioSourceInterop* current = _audioSource.get();
    if (!current) return;
    // A looping clip that is not a stream restarts by itself, so its end needs no handling.
    if (current->loop() && !current->IsStream()) return;
    if (current->isPausing() || fixedDur <= 0.0f || !current->clip()) return;
    const double time = current->time();
    // Stopped at 0 or past 90 % counts as the end: a 200 s track standing at 190 s (0.95)
    // qualifies, one at 170 s (0.85) was stopped midway and is left alone.
    if (!(time == 0.0 || time / fixedDur > 0.9)) return;
    BackgrdMusicController* controller = PelluviaController::backgrdMusicController.Get();
    // While the native player is taken back the music stands stopped at 0, which is not the end
    // of a track.
    if (!controller || controller->PlayStreamAudioCo.IsRunning() || controller->backgrdAudioPath.empty() ||
        PlatformAPIs::IsRestoringBackgroundMusic())
        return;

    using PlayMode = BackgrdMusicController::PlayMode;
    const PlayMode mode = controller->PlayingListMode();
    const bool listMode = mode == PlayMode::All || mode == PlayMode::Shuffle;
    // A story that ended stays stopped, and this check then runs every frame: only the music
    // scene, when it listens, moves on through the list.
    if (controller->IsAudioStory() && !(OnEndPlay && listMode)) return;
    if (listMode)
        controller->SetBackgroundMusicForPlay(controller->GetNextFromPlayList(controller->backgrdAudioPath),
                                              false);
    if (OnEndPlay && listMode)
    {
        // The music scene plays the next entry itself.
        OnEndPlay(controller->backgrdAudioPath);
        return;
    }
    std::string path;
    if (listMode)
    {
        // In stream mode this destroys the object that current points to, so current must not be
        // used afterwards; the path comes from the controller, which has already been moved to the
        // next entry.
        StopAudio();
        path = controller->backgrdAudioPath;
    }
    else
    {
        // Outside the list modes the source is still there, and its own URL names the track to
        // start again.
        path = BackgrdMusicController::RelativePathOfUrl(current->Url());
    }
    controller->PlayStreamAudio(path, false, true, false, true, mode == PlayMode::One, false, false);
}

void AudioControlBase::SubscribeOnEndPlay(OnEndPlayCallback callback)
{
    OnEndPlay = std::move(callback);
}

void AudioControlBase::UnsubscribeOnEndPlay()
{
    OnEndPlay = nullptr;
}

// ---- per frame ----

void AudioControlBase::Start()
{
    listenedThreshold = Features::GetInt("audioContentListenedThreshold", 75);
}

void AudioControlBase::Update()
{
    if (_audioSource && audioKind == AudioKind::Music)
    {
        // A clip still loading or streaming knows its length only as it goes.
        if (const engine::AudioClip* clip = _audioSource->clip(); clip && !clip->IsComplete()) FixDuration();
        // Also runs the track-end check when nothing plays, so the source seen before this call
        // may be gone after it.
        const int progress = UpdateProgress();
        CountListening(progress);
    }
    // Comes last, as its callback may replace the source or subscribe anew, and nothing in this
    // frame relies on them afterwards.
    CheckVoiceoverEnd();
}

void AudioControlBase::CountListening(int progress)
{
    // The track-end check may have replaced or dropped the source.
    if (!_audioSource || _audioSource->Url().empty()) return;
    if (progress < listenedThreshold)
    {
        // Being below the threshold arms the counter, so a track counts once per pass however many
        // frames it spends above. With 75, progress 74 arms and 75 counts. The flag starts as
        // true, so a track first seen above the threshold is not counted until progress has been
        // below it.
        counted = false;
        return;
    }
    if (counted) return;
    engine::Preferences* store = Settings::Store();
    // Leaves counted false, so the count is tried again next frame if a store is available by
    // then.
    if (!store) return;
    const std::string name = BareName(_audioSource->Url());
    const std::string key = ListenedCounterKey(name);
    const int count = store->GetInt(key, 0) + 1;
    // Written before the lists are read, so the totals reported below already include this track.
    store->SetInt(key, count);
    Dbg::LogDebug("------ AudioSource: " + name + " lestened at " + std::to_string(progress) + "% " +
                  std::to_string(count) + " times");
    counted = true;

    // Whole names: a name that is part of a longer one does not count as listed.
    const std::vector<std::string> stories = ListNames(store->GetString("storyList"));
    const bool isStory = std::find(stories.begin(), stories.end(), name) != stories.end();
    const std::vector<std::string> names = isStory ? stories : ListNames(store->GetString("musicList"));
    const int total = static_cast<int>(names.size());
    // Counts tracks heard at least once, not plays: with stored counts 3, 0 and 1 the result is 2
    // of 3. A name listed twice adds to both numbers.
    const int listened = static_cast<int>(std::count_if(
        names.begin(), names.end(),
        [store](const std::string& n) { return store->GetInt(ListenedCounterKey(n), 0) >= 1; }));
    Dbg::LogDebug(std::string("------") + (isStory ? "Stories" : "Musics") +
                  " count: " + std::to_string(total) + " Total number of " +
                  (isStory ? "stories" : "Musics") + " listened: " + std::to_string(listened));
    trackListened.Raise(isStory, listened, total);
}

void AudioControlBase::CheckVoiceoverEnd()
{
    if (!OnEndPlay || audioKind != AudioKind::Voiceover || !_audioSource) return;
    // A voice-over has ended when it stands still, unpaused, at a position past 0; a source at 0
    // is taken as not yet started. A source dropped by StopAudio in stream mode reports no end,
    // because there is none left to check.
    if (_audioSource->time() <= 0.0 || _audioSource->isPlaying() || _audioSource->isPausing()) return;
    // Cleared before the call, so the callback may subscribe the next voice-over.
    OnEndPlayCallback ended = std::move(OnEndPlay);
    OnEndPlay = nullptr;
    // Copied before the call, since the callback may replace the source that holds the URL.
    const std::string url = _audioSource->Url();
    ended(url);
}

} // namespace pelluvia
