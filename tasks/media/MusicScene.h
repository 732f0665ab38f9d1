#pragma once

#include "tasks/media/MediaBaseScene.h"

#include "engine/core/RoutineHandle.h"

#include <string>
#include <string_view>

namespace pelluvia
{

class AudioControlBase;
class BackgrdMusicController;
class StreamingAudioSourceInterop;

// The media scene of a music collection (view 8) and of audio stories (view 1). Its items
// play on the app's background-music channel (PelluviaController::backgroundAudio, fed by the
// streaming routine of BackgrdMusicController), so an opened track playing when the child
// leaves goes on as the background music. The music variant has the play-list mode button (one
// track, all opened tracks in order, shuffled) and the music on/off button; the story variant
// neither. An item not opened yet plays as a preview of at most previewLimit seconds of track
// next to the offer to open it. Listened file names are added to "musicList" / "storyList".
// Times are seconds. Main thread only.
class MusicScene final : public MediaBaseScene
{
public:
    static constexpr float previewLimit = 21.0f;

    bool isStory = false;
    bool isSetStop = false;
    bool isPause = false;
    bool isPlayListSet = false;
    engine::RoutineHandle PlayStreamAudioCo;
    bool isStoryWasPlayed = false;
    bool clipIsLoaded = false;

    // ---- the buttons' and the streaming routine's callbacks ----
    void OnSwitchPlayModeButton(int idx);
    void OnSwitchMusicButton(bool isSwOn);
    void PlayMusic(bool isLoop);
    void PauseMusic();
    void UnPauseMusic();
    void SetProgress(float p);
    void SetPlayProgress(bool isInit);
    void SetClipLoaded(bool value);
    void SetStop(bool value) { isSetStop = value; }
    void PlayAndSelectIconByPath(const std::string& path, bool isPausing, bool isNewClip, bool isLoadResult);
    void StopMusic();
    void PlayNewMusic(const std::string& path, MusicIconController& icon, bool isSetPause, bool isNewClip);
    void SetPlayList(bool forceSet);
    void UpdatePlayProgress();

    // The file name a listening list keeps of a media path.
    static std::string ListenedFileName(std::string_view mediaPath);

protected:
    void OnStart() override;
    void InitScene() override;
    void OnClickReplayButton(int iconIdx) override;
    void OnBeforeLeavingTask() override;
    void OnIconBtnsClick(int btnIdx) override;
    void OnSceneUpdate() override;
    void OnMediaAlreadyBeenPaid() override;
    void LoadResult() override;
    void CompleteResult(TaskChooseAnswersResult& stored) override;

private:
    static BackgrdMusicController* Music();
    static AudioControlBase* Player();
    // The background player's engine source, when it has one.
    static StreamingAudioSourceInterop* Source();
    static bool SourcePlays();
    void SubscribeStreamEvents();
    void SetMusicSetting(bool on);
    void StopPlayback();
};

} // namespace pelluvia
