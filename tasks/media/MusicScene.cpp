/*
 * Drives playback of a list of tracks through the shared background channel and keeps icons,
 * switch and mode button in step with it. A tap goes through OnIconBtnsClick to PlayNewMusic,
 * which starts the controller's streaming routine; that routine reports back through the callbacks
 * set in SubscribeStreamEvents. OnSceneUpdate watches the source for the preview limit and the end
 * of a track. The shared state is trackPlayIdx with isPause and isSetStop, and trackPlayIdx must
 * be set before PlayNewMusic is called. The channel outlives the scene, so OnBeforeLeavingTask
 * detaches the callbacks and decides whether the sound goes on.
 */
#include "tasks/media/MusicScene.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/BackgrdMusicController.h"
#include "audio/MusicButtonController.h"
#include "audio/MusicIconController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <cmath>

namespace pelluvia
{

// ---- the background channel ----

BackgrdMusicController* MusicScene::Music()
{
    return PelluviaController::backgrdMusicController.Get();
}

AudioControlBase* MusicScene::Player()
{
    return PelluviaController::backgroundAudio.Get();
}

// Fetched anew on each call, because StopPlayback can take the source away from the player. Null
// means no player or no source, and callers check for it.
StreamingAudioSourceInterop* MusicScene::Source()
{
    const AudioControlBase* player = Player();
    return player && player->audioSource() ? player->audioSource().get() : nullptr;
}

bool MusicScene::SourcePlays()
{
    const StreamingAudioSourceInterop* source = Source();
    return source && source->isPlaying();
}

// Acts through the switch button, which InitScene makes in the music variant, so without a button
// this does nothing.
void MusicScene::SetMusicSetting(bool on)
{
    if (MusicButtonController* music = musicBtnCtrl.Get()) music->SetState(on);
}

// Takes what follows the last slash and cuts it at the first question mark: "a/b/song.mp3?v=2"
// gives "song.mp3". A question mark in first place is kept, so the cut never leaves an empty name.
std::string MusicScene::ListenedFileName(std::string_view mediaPath)
{
    const std::size_t slash = mediaPath.rfind('/');
    std::string name(slash == std::string_view::npos ? mediaPath : mediaPath.substr(slash + 1));
    if (const std::size_t query = name.find('?'); query != std::string::npos && query > 0) name.resize(query);
    return name;
}

// ---- start and set-up ----

void MusicScene::OnStart()
{
    isStory = task && task->view == TaskChooseAnswers::View::AudioStory;
    if (BackgrdMusicController* music = Music()) music->SetIsAudioStory(isStory);
    // The subscription holds a handle, not this, so a stop reported after the scene is gone finds
    // null and does nothing.
    const engine::Handle<MusicScene> self = this;
    PlatformAPIs::SubscribeBackgroundMusicOnStop(
        [self]
        {
            if (MusicScene* scene = self.Get()) scene->StopMusic();
        });
}

void MusicScene::InitScene()
{
    const std::string key = isStory ? "storyList" : "musicList";
    std::string listened = Settings::GetString(key, "");
    // The search runs over the growing string, so a name that occurs twice in mediaPaths is
    // appended once. Each name is followed by a space as separator.
    for (const std::string& path : mediaPaths)
    {
        if (path.empty()) continue;
        const std::string name = ListenedFileName(path);
        if (!name.empty() && listened.find(name) == std::string::npos) listened += name + " ";
    }
    Settings::SetString(key, listened);

    const float x0 = StripX0();
    // Back, home, mode, music and information, then forward.
    const float b = StripStep(5);
    if (ButtonS_UI* back = StripButton(x0, ButtonTypes::Backward))
        back->SubscribeOnButtonClick(*this, [this](int) { GoBack(); });
    if (ButtonS_UI* home = StripButton(x0 + b, ButtonTypes::Home))
    {
        home->SubscribeOnButtonClick(*this, [this](int id) { OnButtonHomeScrt(id); });
        buttonHomeScrt = home;
    }
    // Steps 2 and 3 of the strip are filled in the music variant alone. The information button
    // keeps step 4 in both, so the positions do not depend on the variant.
    if (!isStory)
    {
        const BackgrdMusicController* music = Music();
        // The mode lives in the controller and outlasts the scene, so the button's first type is
        // read from it. Without a controller the single-track mode is assumed.
        const auto mode = music ? music->PlayingListMode() : BackgrdMusicController::PlayMode::One;
        const ButtonTypes type = mode == BackgrdMusicController::PlayMode::All       ? ButtonTypes::Loop
                                 : mode == BackgrdMusicController::PlayMode::Shuffle ? ButtonTypes::Shuffle
                                                                                     : ButtonTypes::LoopOne;
        if (ButtonS_UI* modeButton = StripButton(x0 + 2.0f * b, type))
        {
            modeButton->SubscribeOnButtonClick(*this, [this](int id) { OnSwitchPlayModeButton(id); });
            // Disabled until there is something to apply it to: PlayNewMusic enables it for an
            // opened item, PauseMusic on a pause.
            modeButton->EnableButtonUI(false);
            playModeBtn = modeButton;
        }
        const float side = 5.0f * PelluviaController::padding;
        if (MusicButtonController* musicButton = MusicButtonController::CreateInstance(
                naviArea.Get(), {side, side}, {x0 + 3.0f * b, StripY(), -1.0f}, false))
        {
            musicButton->SubscribeOnSwitchState([this](bool on) { OnSwitchMusicButton(on); });
            musicBtnCtrl = musicButton;
        }
    }
    if (ButtonS_UI* info = StripButton(x0 + 4.0f * b, ButtonTypes::Info))
    {
        info->SubscribeOnButtonClick(*this, [this](int id) { OnButtonInfoScrt(id); });
        buttonInfoScrt = info;
    }
    if (const StreamingAudioSourceInterop* source = Source())
        Settings::SetBackgroundAudioTime(static_cast<float>(source->time()));
    if (!isStory)
    {
        if (AudioControlBase* player = Player())
        {
            const engine::Handle<MusicScene> self = this;
            // When a track ends, the player hands over a path. Passing isLoadResult as false lets
            // that path play even if this scene does not list it.
            player->SubscribeOnEndPlay(
                [self](const std::string& path)
                {
                    if (MusicScene* scene = self.Get())
                        scene->PlayAndSelectIconByPath(path, false, true, false);
                });
        }
        if (Features::HasFlag("enableBgMusicCheckBox")) CreateBgMusicCheckBox(true);
    }
}

// ---- taps ----

void MusicScene::OnIconBtnsClick(int i)
{
    MusicIconController* icon = Icon(i);
    if (!icon) return;
    const std::string& path = mediaPaths[static_cast<std::size_t>(i)];
    const bool same = i == trackPlayIdx;
    if (isPause)
    {
        // Only an opened item resumes from its pause. A preview paused at the limit would be
        // paused again by the next OnSceneUpdate, so tapping it goes through PlayNewMusic, which
        // also shows the offer again.
        if (same && isMediaOpens[static_cast<std::size_t>(i)])
            UnPauseMusic();
        else if (!path.empty())
        {
            // StopMusic resets the icon at trackPlayIdx, so it must run before the index moves to
            // the new item.
            StopMusic();
            trackPlayIdx = i;
            PlayNewMusic(path, *icon, false, true);
        }
        return;
    }
    StreamingAudioSourceInterop* source = Source();
    if (same && SourcePlays())
        PauseMusic();
    else if (same && source && Player() && Player()->IsPausing())
        UnPauseMusic();
    else if (!path.empty())
    {
        StopMusic();
        // StopMusic makes no call on the player itself, so whatever still sounds, such as music
        // started before this scene, is paused here before the new stream begins.
        if (AudioControlBase* player = Player(); player && SourcePlays()) player->PauseAudio(0.0f, nullptr);
        trackPlayIdx = i;
        PlayNewMusic(path, *icon, false, true);
    }
}

// Ends the streaming routine if it is running and clears the marks of the chosen icon. It also
// serves as the handler for the platform's background music stop, so it must work with no item
// chosen; the icon is then null and only the flags and the switch change.
void MusicScene::StopMusic()
{
    MusicIconController* icon = Icon(trackPlayIdx);
    if (PlayStreamAudioCo.IsRunning())
    {
        if (BackgrdMusicController* music = Music()) music->StopPlayStreamAudioIe();
        PlayStreamAudioCo = {};
        if (icon)
        {
            icon->UpdateProgress(-1.0f);
            icon->SetStatus(MusicIconController::StatusA::Stop);
        }
    }
    if (icon) icon->UpdatePlayProgress(-1.0f);
    // Tells OnSceneUpdate that the silence is intended; otherwise it could take it for a finished
    // track and restart it. The streaming routine sets the flag again through SetStop.
    isSetStop = true;
    isPause = false;
    SetMusicSetting(false);
}

// Called both by the scene and by the streaming routine. The player is touched only while it
// plays, but the icon and isPause are set in either case, so a repeated call does no harm.
void MusicScene::PauseMusic()
{
    if (AudioControlBase* player = Player(); player && SourcePlays()) player->PauseAudio(0.0f, nullptr);
    if (MusicIconController* icon = Icon(trackPlayIdx)) icon->SetStatus(MusicIconController::StatusA::Pause);
    isPause = true;
    if (musicBtnCtrl.Get())
    {
        // isPause is already true here, so if the switch reports this change back,
        // OnSwitchMusicButton does not pause a second time.
        SetMusicSetting(false);
        if (ButtonS_UI* mode = playModeBtn.Get()) mode->EnableButtonUI(true);
    }
}

void MusicScene::UnPauseMusic()
{
    if (AudioControlBase* player = Player()) player->UnPauseAudio();
    isPause = false;
    if (MusicIconController* icon = Icon(trackPlayIdx)) icon->SetStatus(MusicIconController::StatusA::Play);
    SetMusicSetting(true);
}

// Reports that playing has begun and starts no sound itself. All icons are gone over, so exactly
// the chosen one shows Play even if another was left in that state.
void MusicScene::PlayMusic(bool)
{
    for (int i = 0; i < iconsCount; ++i)
        if (MusicIconController* icon = Icon(i))
            icon->SetStatus(i == trackPlayIdx ? MusicIconController::StatusA::Play
                                              : MusicIconController::StatusA::Stop);
    isPause = false;
    SetMusicSetting(true);
}

// Starts the item at trackPlayIdx, which the caller must have set; an invalid index or an empty
// path returns before anything changes.
void MusicScene::PlayNewMusic(const std::string& path, MusicIconController& icon, bool isSetPause,
                              bool isNewClip)
{
    if (path.empty() || !IsTrackIdxValid(trackPlayIdx)) return;
    // The price is read from the text on the icon; text that does not begin with a number gives 0.
    const int price = std::atoi(engine::Utf::ToUtf8(icon.GetScore()).c_str());
    BackgrdMusicController* music = Music();
    // Remembered before the stream replaces it, so that OnBeforeLeavingTask can put the earlier
    // path back when the child leaves on an unopened item. An empty current path leaves the
    // remembered one alone.
    if (music && !music->backgrdAudioPath.empty()) music->backgrdAudioPathPrev = music->backgrdAudioPath;
    const bool opened = isMediaOpens[static_cast<std::size_t>(trackPlayIdx)];
    if (opened)
    {
        SendAnalytics("play", 0);
        if (!isStory)
        {
            SetPlayList(false);
            if (ButtonS_UI* mode = playModeBtn.Get()) mode->EnableButtonUI(true);
        }
    }
    else
        ShowHintDescription(price, "PlayMusic", "", PelluviaController::padding);
    if (isStory) isStoryWasPlayed = true;
    // If this very track already sounds, only the icon follows and the stream is not started
    // again, so music carried into the scene keeps its position.
    if (music && path == music->backgrdAudioPath && SourcePlays())
        SetIconPlayStay();
    else if (music)
        PlayStreamAudioCo =
            music->PlayStreamAudio(path, isSetPause, isNewClip, isStory, opened, false, false, false);
    SubscribeStreamEvents();
    isPause = false;
}

void MusicScene::SubscribeStreamEvents()
{
    BackgrdMusicController* music = Music();
    if (!music) return;
    const engine::Handle<MusicScene> self = this;
    // Wraps an action so that it runs with the scene if that still exists and is dropped
    // otherwise. The argument pack lets one wrapper serve callbacks with and without a parameter.
    const auto with = [self](auto action)
    {
        return [self, action](auto... args)
        {
            if (MusicScene* scene = self.Get()) action(*scene, args...);
        };
    };
    // The eight callbacks are told apart by position, so their order must match the controller's
    // parameters. OnBeforeLeavingTask passes eight empty ones to the same call.
    music->SubscribeOnPlayStreamEvents(
        with([](MusicScene& s, bool loop) { s.PlayMusic(loop); }),
        with([](MusicScene& s) { s.PauseMusic(); }), with([](MusicScene& s) { s.SetIconPlayStay(); }),
        with([](MusicScene& s) { s.IconPlayButtonSetEnable(); }),
        with([](MusicScene& s, float p) { s.SetProgress(p); }),
        with([](MusicScene& s, bool init) { s.SetPlayProgress(init); }),
        with([](MusicScene& s, bool clipLoaded) { s.SetClipLoaded(clipLoaded); }),
        with([](MusicScene& s, bool stop) { s.SetStop(stop); }));
}

void MusicScene::SetProgress(float p)
{
    if (MusicIconController* icon = Icon(trackPlayIdx)) icon->UpdateProgress(p);
}

void MusicScene::SetPlayProgress(bool isInit)
{
    if (isInit)
    {
        if (MusicIconController* icon = Icon(trackPlayIdx)) icon->UpdatePlayProgress(-1.0f);
    }
    else
        UpdatePlayProgress();
}

void MusicScene::UpdatePlayProgress()
{
    AudioControlBase* player = Player();
    // Without sound the icon is left as it is, so during a pause the progress stays where it
    // stopped.
    if (!player || !SourcePlays()) return;
    if (MusicIconController* icon = Icon(trackPlayIdx))
        icon->UpdatePlayProgress(static_cast<float>(player->playProgress));
}

void MusicScene::SetClipLoaded(bool value)
{
    // Kept even when no icon is chosen, because CompleteResult reads it to decide whether the
    // source's time can be used.
    clipIsLoaded = value;
    MusicIconController* icon = Icon(trackPlayIdx);
    if (!value || !icon) return;
    icon->isDownloded = true;
    if (isMediaOpens[static_cast<std::size_t>(trackPlayIdx)] && task && task->allowSharingAndSaving)
        icon->CanBeShared();
}

// Finds the first opened item with this path, makes it the chosen one and scrolls to it. The
// search goes on past an unopened match, since the same path may occur again as an opened item.
void MusicScene::PlayAndSelectIconByPath(const std::string& path, bool isPausing, bool isNewClip,
                                         bool isLoadResult)
{
    if (path.empty()) return;
    bool listed = false;
    for (int i = 0; i < iconsCount; ++i)
    {
        if (mediaPaths[static_cast<std::size_t>(i)] != path) continue;
        listed = true;
        if (!isMediaOpens[static_cast<std::size_t>(i)]) continue;
        MusicIconController* icon = Icon(i);
        if (!icon) return;
        trackPlayIdx = i;
        PlayNewMusic(path, *icon, isPausing, isNewClip);
        UpdateScrollPosition(icon->GetObject());
        return;
    }
    // A listed but unopened track is not started from here. When a result is loaded an unlisted
    // path is left alone too; otherwise it plays with no icon, and trackPlayIdx keeps its value.
    if (listed || isLoadResult) return;
    if (BackgrdMusicController* music = Music())
        PlayStreamAudioCo = music->PlayStreamAudio(
            path, false, true, false, true, music->PlayingListMode() == BackgrdMusicController::PlayMode::One,
            false, false);
}

// ---- play-list modes and the music button ----

void MusicScene::SetPlayList(bool forceSet)
{
    BackgrdMusicController* music = Music();
    if (!music) return;
    if (music->PlayingListMode() == BackgrdMusicController::PlayMode::One)
    {
        music->ResetPlayList();
        return;
    }
    if (isPlayListSet && !forceSet) return;
    music->SaveToPlayList(CreateMediaOpenPaths());
    isPlayListSet = true;
}

// Steps through one track, all, shuffled and back to one. Button type, controller mode and source
// loop change together, since InitScene derives the button from the mode and OnSceneUpdate reads
// both mode and loop.
void MusicScene::OnSwitchPlayModeButton(int)
{
    ButtonS_UI* button = playModeBtn.Get();
    BackgrdMusicController* music = Music();
    if (!button || !music) return;
    StreamingAudioSourceInterop* source = Source();
    const auto setLoop = [source](bool loop)
    {
        if (source) source->SetLoop(loop);
    };
    const auto handOver = [&]
    {
        music->SaveToPlayList(CreateMediaOpenPaths());
        return music->PlayListLength();
    };
    switch (button->ButtonType())
    {
    case ButtonTypes::LoopOne:
        // Playing in order needs at least two opened tracks. With one the button stays at LoopOne;
        // with two it moves to Loop.
        if (handOver() >= 2)
        {
            button->ButtonType(ButtonTypes::Loop);
            music->SetPlayingListMode(BackgrdMusicController::PlayMode::All);
            setLoop(false);
        }
        break;
    case ButtonTypes::Loop:
        if (handOver() >= 2)
        {
            button->ButtonType(ButtonTypes::Shuffle);
            music->SetPlayingListMode(BackgrdMusicController::PlayMode::Shuffle);
            // A looping source would repeat its track and never reach an end from which the list
            // could go on. The shuffle comes last, as it works on the list that handOver has just
            // saved.
            setLoop(false);
            music->ShufflePlayList();
        }
        else
        {
            button->ButtonType(ButtonTypes::LoopOne);
            music->SetPlayingListMode(BackgrdMusicController::PlayMode::One);
            music->ResetPlayList();
            setLoop(true);
        }
        break;
    case ButtonTypes::Shuffle:
        button->ButtonType(ButtonTypes::LoopOne);
        music->SetPlayingListMode(BackgrdMusicController::PlayMode::One);
        music->ResetPlayList();
        setLoop(true);
        break;
    default:
        break;
    }
}

void MusicScene::OnSwitchMusicButton(bool isSwOn)
{
    // With no item chosen, the sound is not this scene's to pause, so the request is passed on to
    // the subscribers of musicSwitchRequested.
    if (!IsTrackIdxValid(trackPlayIdx))
    {
        musicSwitchRequested.Raise(isSwOn, false);
        return;
    }
    if (!isPause && SourcePlays())
    {
        // Does the work of PauseMusic by hand and leaves out SetMusicSetting, because the switch
        // itself is what was just turned.
        if (AudioControlBase* player = Player()) player->PauseAudio(0.0f, nullptr);
        if (MusicIconController* icon = Icon(trackPlayIdx))
            icon->SetStatus(MusicIconController::StatusA::Pause);
        isPause = true;
    }
}

// ---- per frame ----

void MusicScene::OnSceneUpdate()
{
    StreamingAudioSourceInterop* source = Source();
    AudioControlBase* player = Player();
    const BackgrdMusicController* music = Music();
    // Each condition rules out another reason for silence: a pause, an intended stop, a story, a
    // looping source, or a list mode, where the next track comes through the end-of-play callback.
    // What remains is an opened item in single-track mode that has run out.
    if (source && player && music && !source->isPlaying() && !player->IsPausing() && !isSetStop && !isStory &&
        !source->loop() && music->PlayingListMode() == BackgrdMusicController::PlayMode::One &&
        IsTrackIdxValid(trackPlayIdx) && isMediaOpens[static_cast<std::size_t>(trackPlayIdx)])
    {
        // A track that ended by itself restarts the chosen item, rather than silence.
        isSetStop = true;
        // isSetStop was set just above so that the following frames, still silent while the stream
        // starts, do not request the restart again.
        PlayAndSelectIconByPath(mediaPaths[static_cast<std::size_t>(trackPlayIdx)], false, true, false);
        return;
    }
    if (!source || !source->isPlaying() || !player) return;
    const double t = source->time();
    // The limit is compared with the position in the track: at 21.0 an unopened item still plays,
    // at 21.02 it is paused.
    if (t > previewLimit && IsTrackIdxValid(trackPlayIdx) &&
        !isMediaOpens[static_cast<std::size_t>(trackPlayIdx)])
        PauseMusic();
    const double d = player->FixedDur();
    // Covers the last tenth of a second: with a duration of 180 it holds from 179.9 up to but not
    // including 180. A duration of 0 is excluded. A looping track keeps its Play status, since it
    // goes straight on.
    if (d > 0.0 && d - 0.1 <= t && t < d)
        if (MusicIconController* icon = Icon(trackPlayIdx))
        {
            icon->UpdatePlayProgress(-1.0f);
            if (!source->loop()) icon->SetStatus(MusicIconController::StatusA::Stop);
        }
    UpdatePlayProgress();
}

// ---- opening, replay, result ----

void MusicScene::OnMediaAlreadyBeenPaid()
{
    if (BackgrdMusicController* music = Music())
    {
        music->SetMusicOpen();
        // Bytes already fetched for the preview are written to the file if there are any.
        if (!music->lastDownloadedBytes.empty()) music->StoreWWWBytesIntoFile();
    }
    // A preview held at the limit goes on from where it stopped. This relies on the item being
    // marked as opened by now, or OnSceneUpdate would pause it again.
    if (isPause) UnPauseMusic();
    // Forced, because a list saved earlier in this scene lacks the item that was just opened.
    if (!isStory) SetPlayList(true);
    AppRoot::session.userListeningMusic = true;
}

void MusicScene::OnClickReplayButton(int iconIdx)
{
    trackPlayIdx = iconIdx;
    AudioControlBase* player = Player();
    if (!player || !player->audioSource() || !player->audioSource()->IsValid()) return;
    // The index was set first, so this resets the icon of the replayed item. It also sets
    // isSetStop, which keeps OnSceneUpdate from restarting the track after StopAudio.
    StopMusic();
    player->StopAudio();
}

void MusicScene::CompleteResult(TaskChooseAnswersResult& stored)
{
    if (!stored.answersStr || stored.answersStr->empty()) return;
    BackgrdMusicController* music = Music();
    if (!music) return;
    // Until a clip is loaded the source's time says nothing about it, so the controller's
    // playTime, perhaps restored by LoadResult, is kept.
    if (const StreamingAudioSourceInterop* source = Source(); clipIsLoaded && source)
        music->playTime = static_cast<float>(source->time());
    // Position and path are stored together and for an opened item alone; a preview stopped at 12
    // seconds leaves the stored result as it was.
    if (music->playTime > 0.0f && IsTrackIdxValid(trackPlayIdx) &&
        isMediaOpens[static_cast<std::size_t>(trackPlayIdx)])
    {
        stored.playTime = music->playTime;
        stored.playAudioPath = mediaPaths[static_cast<std::size_t>(trackPlayIdx)];
    }
}

void MusicScene::LoadResult()
{
    for (int i = 0; i < iconsCount; ++i)
    {
        const std::string& path = mediaPaths[static_cast<std::size_t>(i)];
        MusicIconController* icon = Icon(i);
        if (!icon || path.empty() || !Storage::FileExists(path)) continue;
        icon->isDownloded = true;
        if (task && task->allowSharingAndSaving) icon->CanBeShared();
    }
    MediaBaseScene::LoadResult();
    BackgrdMusicController* music = Music();
    if (!music) return;
    std::string path = isStory ? std::string() : music->backgrdAudioPath;
    if (!result || !result->answersStr)
    {
        // Without a stored result, music that is already the current background track gets its
        // icon selected if it is listed and opened. For a story the path is empty and the call
        // returns at once.
        PlayAndSelectIconByPath(path, false, false, true);
        return;
    }
    bool paused = true;
    if (isStory)
    {
        path = result->playAudioPath.value_or("");
        music->playTime = result->playTime;
    }
    else
    {
        if (const StreamingAudioSourceInterop* source = Source())
            music->playTime = static_cast<float>(source->time());
        // Music already on the channel takes precedence over the stored track, and the music
        // setting decides whether it is paused. Otherwise the stored path and time are used and
        // paused stays true, as it does for a story.
        if (!path.empty())
            paused = !Settings::MusicOn();
        else
        {
            path = result->playAudioPath.value_or("");
            music->playTime = result->playTime;
        }
    }
    PlayAndSelectIconByPath(path, paused, paused, true);
}

// ---- leaving ----

void MusicScene::OnBeforeLeavingTask()
{
    AudioControlBase* player = Player();
    BackgrdMusicController* music = Music();
    if (!player || !player->audioSource() || !music) return;
    // Detached before anything is stopped, so that nothing below can report back into a scene that
    // is being left.
    player->UnsubscribeOnEndPlay();
    music->SubscribeOnPlayStreamEvents({}, {}, {}, {}, {}, {}, {}, {});
    if (isStory)
    {
        Settings::SetMusicOn(musicBtnOnLastState);
        // A story scene in which nothing was played has not touched the channel, so music running
        // before it is left running.
        if (!isStoryWasPlayed)
        {
            music->SetIsAudioStory(false);
            return;
        }
        StopPlayback();
        return;
    }
    bool stop = false;
    const bool valid = IsTrackIdxValid(trackPlayIdx);
    const bool opened = valid && isMediaOpens[static_cast<std::size_t>(trackPlayIdx)];
    if (opened)
    {
        music->SetBackgroundMusicForPlay(mediaPaths[static_cast<std::size_t>(trackPlayIdx)], true);
        music->SaveToPlayList(CreateMediaOpenPaths());
    }
    else if (valid)
    {
        // An unopened preview must not become the background music, so the path remembered by
        // PlayNewMusic returns and the sound is stopped.
        music->backgrdAudioPath = music->backgrdAudioPathPrev;
        stop = true;
    }
    const bool plays = SourcePlays();
    if (plays && valid && !opened) Settings::SetMusicOn(musicBtnOnLastState);
    // Sound goes on if it comes from an opened item, or if no item was chosen and earlier music is
    // still running. A paused item does not count as playing, so the channel is cleared.
    if (plays && !stop)
    {
        music->SetIsAudioStory(false);
        return;
    }
    StopPlayback();
}

// Ends the routine before the player it feeds, then removes the source, after which Source() gives
// null. The story flag is cleared last, once the sound is off.
void MusicScene::StopPlayback()
{
    BackgrdMusicController* music = Music();
    if (music) music->StopPlayStreamAudioIe();
    if (AudioControlBase* player = Player())
    {
        player->StopAudio();
        player->SetAudioSource(nullptr);
    }
    if (music) music->SetIsAudioStory(false);
}

} // namespace pelluvia
