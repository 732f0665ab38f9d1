#pragma once

#include "app/ButtonTypes.h"
#include "tasks/media/MediaBaseScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <string>

namespace pelluvia
{

class VideoScreen;

// The media scene of a video collection (view 16): an opened item plays full screen in a
// VideoScreen over the list, with the navigation bar in its video mode; any navigation button
// but Info closes the video (Home also leaves). The app's background music is paused from the
// scene's start until the task is left. The navigation bar belongs to the lesson player above:
// the scene asks for its video mode through naviBarVideoModeRequested, and the player hands the
// bar's taps back through OnClickNaviBtns until naviBarReleased. The edition's home border
// frame hides while a video shows. Main thread only.
class VideoScene final : public MediaBaseScene
{
public:
    // The navigation bar is to show in mode Video, its taps reported to the scene.
    static inline engine::Signal<VideoScene&> naviBarVideoModeRequested;
    // The scene no longer takes the bar's taps.
    static inline engine::Signal<> naviBarReleased;
    // The home screen's border frame, when the edition has one, is to show (true) or hide
    // (false) behind a video; the shell, which owns the frame, subscribes.
    static inline engine::Signal<bool> homeBorderShowRequested;

    engine::Handle<VideoScreen> videoCtl;

    void ShowVideo(const std::string& videoPath);
    void OnClickNaviBtns(ButtonTypes type);
    void OnSwitchMusicButton(bool) {}
    void OnDestroy() override;

protected:
    void OnStart() override;
    void InitScene() override;
    void OnClickReplayButton(int iconIdx) override { trackPlayIdx = iconIdx; }
    void OnBeforeLeavingTask() override;
    void OnIconBtnsClick(int btnIdx) override;
    void OnMediaAlreadyBeenPaid() override;

private:
    void CloseVideo();
};

} // namespace pelluvia
