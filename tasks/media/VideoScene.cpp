/*
 * Runs a video list whose items open in one full-screen VideoScreen. A tap on an open item, or a
 * later payment notice for the item last tapped, leads to ShowVideo, which borrows the navigation
 * bar and hides the scene's own button strip. CloseVideo undoes this in full, while OnDestroy only
 * releases the bar and destroys the screen. Background music is paused at the start and resumed
 * before the task is left.
 */
#include "tasks/media/VideoScene.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/MusicIconController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/media/VideoScreen.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

#include <cmath>
#include <cstdlib>

namespace pelluvia
{

namespace
{

// Null when there is no background player or it has no source yet; the pointer is borrowed from
// the player, so it is fetched anew for each use.
StreamingAudioSourceInterop* BackgroundSource()
{
    const AudioControlBase* player = PelluviaController::backgroundAudio.Get();
    return player && player->audioSource() ? player->audioSource().get() : nullptr;
}

} // namespace

void VideoScene::OnStart()
{
    if (!BackgroundSource()) return;
    if (AudioControlBase* player = PelluviaController::backgroundAudio.Get())
        player->PauseAudio(0.0f, nullptr);
}

void VideoScene::InitScene()
{
    const float x0 = StripX0();
    // Back, home and information, then forward.
    const float b = StripStep(3);
    if (ButtonS_UI* back = StripButton(x0, ButtonTypes::Backward))
        back->SubscribeOnButtonClick(*this, [this](int) { GoBack(); });
    if (ButtonS_UI* home = StripButton(x0 + b, ButtonTypes::Home))
    {
        home->SubscribeOnButtonClick(*this, [this](int id) { OnButtonHomeScrt(id); });
        buttonHomeScrt = home;
    }
    if (ButtonS_UI* info = StripButton(x0 + 2.0f * b, ButtonTypes::Info))
    {
        info->SubscribeOnButtonClick(*this, [this](int id) { OnButtonInfoScrt(id); });
        buttonInfoScrt = info;
    }
    // Stores the music's current position in the settings; without a source the stored time stays
    // as it was.
    if (const StreamingAudioSourceInterop* source = BackgroundSource())
        Settings::SetBackgroundAudioTime(static_cast<float>(source->time()));
}

void VideoScene::OnIconBtnsClick(int i)
{
    MusicIconController* icon = Icon(i);
    // An item without a path is ignored and leaves trackPlayIdx unchanged.
    if (!icon || mediaPaths[static_cast<std::size_t>(i)].empty()) return;
    // Remembered before the branch, because for a locked item OnMediaAlreadyBeenPaid later opens
    // the video by this index.
    trackPlayIdx = i;
    if (isMediaOpens[static_cast<std::size_t>(i)])
        ShowVideo(mediaPaths[static_cast<std::size_t>(i)]);
    else
        ShowHintDescription(std::atoi(engine::Utf::ToUtf8(icon->GetScore()).c_str()), "PlayMusic", "",
                            PelluviaController::padding);
}

void VideoScene::OnMediaAlreadyBeenPaid()
{
    if (IsTrackIdxValid(trackPlayIdx)) ShowVideo(mediaPaths[static_cast<std::size_t>(trackPlayIdx)]);
}

void VideoScene::ShowVideo(const std::string& videoPath)
{
    // A screen that is still alive is reused for the next video; only after CloseVideo is a new
    // one built.
    if (!videoCtl)
        videoCtl = VideoScreen::CreateVideoScreen(&GetObject(), PelluviaController::ScreenWidth,
                                                  PelluviaController::ScreenHeight, 0.0f, 0.0f, -200.0f,
                                                  Fit::Best, false, true, false);
    VideoScreen* screen = videoCtl.Get();
    if (!screen) return;
    screen->EnableSubTitles(false);
    screen->SetIsLopping(false);
    naviBarVideoModeRequested.Raise(*this);
    // An empty path gives an empty URL, which the screen refuses.
    screen->DownloadVideoAndPlay(videoPath.empty() ? std::string() : Storage::GetUrlFromPath(videoPath));
    if (engine::Object* strip = naviArea.Get()) strip->SetActive(false);
    if (AppConfig::EnableHomeSceneBorder) homeBorderShowRequested.Raise(false);
    if (AnimStoryProgress* bar = screen->Progress()) bar->Show(AnimStoryProgress::ShowMode::up);
}

void VideoScene::OnClickNaviBtns(ButtonTypes type)
{
    // Info is answered over the running video, so it must return before CloseVideo.
    if (type == ButtonTypes::Info)
    {
        OnButtonInfoScrt(0);
        return;
    }
    // The video is closed before going home, so the bar is released and the strip is back while
    // the scene still exists.
    CloseVideo();
    if (type == ButtonTypes::Home) GoToHome();
}

void VideoScene::CloseVideo()
{
    // Safe to run with no screen open: the strip, border and bar requests are simply repeated.
    if (engine::Object* strip = naviArea.Get()) strip->SetActive(true);
    if (AppConfig::EnableHomeSceneBorder) homeBorderShowRequested.Raise(true);
    naviBarReleased.Raise();
    if (VideoScreen* screen = videoCtl.Get()) GetWorld().Destroy(screen->GetObject());
    videoCtl.Reset();
}

void VideoScene::OnBeforeLeavingTask()
{
    homeBorderShowRequested.Raise(true);
    AudioControlBase* player = PelluviaController::backgroundAudio.Get();
    // Only paused music is resumed, so a player in another state is left alone.
    if (player && BackgroundSource() && player->IsPausing()) player->UnPauseAudio();
}

void VideoScene::OnDestroy()
{
    // Covers a scene destroyed with its video still open: the bar must be released, or its taps
    // would go on being meant for a scene that is gone.
    if (VideoScreen* screen = videoCtl.Get())
    {
        naviBarReleased.Raise();
        GetWorld().Destroy(screen->GetObject());
    }
    PlatformAPIs::SubscribeBackgroundMusicOnStop(nullptr);
}

} // namespace pelluvia
