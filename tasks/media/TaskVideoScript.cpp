#include "tasks/media/TaskVideoScript.h"

#include "app/BackController.h"
#include "app/Dbg.h"
#include "content/LessonResult.h"
#include "content/TaskVideoResult.h"
#include "content/tasks/TaskVideo.h"
#include "scores/StarScorePanel.h"
#include "storage/Storage.h"
#include "tasks/media/VideoScreen.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace pelluvia
{

void TaskVideoScript::Start()
{
    task = dynamic_cast<TaskVideo*>(InitCurrentTask());
    if (!task) return;
    PelluviaController::SetScreenAutoRotation(!task->forceLandscapeOnStart, task->forceLandscapeOnStart);
    if (StarScorePanel* stars = StarScorePanel::Instance())
    {
        stars->SetFullHiddenMode(true);
        stars->HidePanel();
    }
    VideoScreen* screen = VideoScreen::CreateVideoScreen(
        &GetObject(), PelluviaController::ScreenWidth, PelluviaController::ScreenHeight, 0.0f, 0.0f, -50.0f,
        task->toFitWidth ? Fit::Width : Fit::Height, true, true, task->forceLandscapeOnStart);
    if (!screen) return;
    videoCtl = screen->GetObject();
    ShowTitle(*screen);
    screen->hideNaviBarOnDestroy = false;
    screen->SetIsLopping(false);

    const std::string url =
        task->videoPath.empty() ? std::string() : Storage::GetUrlFromPath(task->videoPath);
    SetBgMusic();
    if (!screen->DownloadVideoAndPlay(url))
    {
        // An empty player would stand black over the whole screen, with no way on.
        withoutFilm = true;
        GetWorld().Destroy(screen->GetObject());
        SetTask();
        return;
    }
    animStoryProgress = screen->Progress();
    screen->OnPlayerStarted = [this] { SetTask(); };
    screen->OnPogress = [this](float pct) { SeekByProgressPct(pct); };
    screen->OnPlayerError = [this](const std::string&) { Quit(); };
}

void TaskVideoScript::ShowTitle(VideoScreen& screen)
{
    if (task->title.empty()) return;
    IPelText* label = UTextCreate::CreateUiTextGO(&screen.GetObject(), "videoTitle", false);
    if (!label) return;
    const float p = PelluviaController::padding;
    // The film's name over it, as on a film's first frame, in a strip of its own so that it
    // covers nothing of the picture: white bold letters on the warm brown round the picture.
    const float strip = titleFontSize + 2.0f * p;
    screen.topStripHeight = strip;
    label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->SetOutline({0.24f, 0.14f, 0.07f, 1.0f}, 0.12f);
    label->SetPivot({0.5f, 0.5f});
    label->SetAlignment(4);
    PlaceTitle(*label, screen);
    label->FontSize(titleFontSize);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetText(task->title);
    // Laid out again at every fit of the picture, a turn of the screen included. The
    // subscription ends with the title, so the handler never meets it destroyed.
    screen.OnVideoStart.Subscribe(label->Object(),
                                  [label](VideoScreen& shown) { PlaceTitle(*label, shown); });
}

void TaskVideoScript::PlaceTitle(IPelText& label, const VideoScreen& screen)
{
    const float p = PelluviaController::padding;
    const float strip = screen.topStripHeight;
    label.SetTextContainerSize({VideoScreen::scrW - 4.0f * p, strip});
    const float top = VideoScreen::scrH / 2.0f - p - strip / 2.0f;
    // A picture narrower than the room (a tall screen) stands in its middle: the title follows
    // it down, so that it names the picture rather than the empty top of the screen.
    const bool fitted = screen.PictureSize().y > 0.0f;
    const float y = fitted ? std::min(top, screen.PictureTop() + p + strip / 2.0f) : top;
    label.Object().SetLocalPosition({0.0f, y, -0.2f * p});
}

void TaskVideoScript::RunTask(bool)
{
    if (isTaskRun()) return;
    if (withoutFilm)
    {
        // Nothing to watch and no way to finish: the task ends as a film that cannot be played
        // does, with the "Oops" message, and the lesson goes on.
        Quit();
        return;
    }
    isShowNaviPanelOnDone = false;
    TaskScreenEvents::naviBarVisibleRequested.Raise(false);
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
    const TaskResult* stored = task ? LessonResult::GetTaskResult(task) : nullptr;
    const bool restoredDone =
        stored && stored->status() == TaskResult::Status::Done && !PelluviaController::IsMovieMode;
    if (stored)
    {
        currStatus = stored->status();
        if (currStatus > TaskResult::Status::Opened) TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
        if (restoredDone)
        {
            RunAnimOnStart();
            NotifyOnNewAnswerGiven(true, true);
        }
    }
    if (task && task->belongsToGroupId < 0 && restoredDone)
    {
        TaskScreenEvents::naviBarVisibleRequested.Raise(true);
        if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->Show(AnimStoryProgress::ShowMode::up);
    }
    loaded = true;
    SaveLastTaskId();
    // What earlier tasks loaded and nobody uses any more goes before the film plays on.
    if (auto* resources = GetWorld().GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
    BackController::isBackPrevent = false;
}

void TaskVideoScript::SeekByProgressPct(float pct)
{
    if (pct < donePercent) isForwarding = false;
    if (pct > viewedPercent) currStatus = std::max(currStatus, TaskResult::Status::FullyViewed);
    if (pct >= donePercent && !isForwarding)
    {
        currStatus = TaskResult::Status::Done;
        if ((task && task->AutoForwardWhenDone) || PelluviaController::IsMovieMode)
        {
            TryForwardNextTask();
            isForwarding = true;
        }
    }
}

void TaskVideoScript::SetPause(bool value)
{
    if (!value)
    {
        TaskScreenEvents::Scene scene;
        TaskScreenEvents::sceneAsked.Raise(scene);
        if (scene.naviPanelShown) return;
    }
    TaskScript::SetPause(value);
    VideoScreen* screen = VideoCtl();
    if (!screen) return;
    if (value)
        screen->Pause();
    else
        screen->Play();
}

void TaskVideoScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    // The common save gives the result its lesson and then the status.
    SaveCurrentResult(std::make_unique<TaskVideoResult>(task->taskId));
}

VideoScreen* TaskVideoScript::VideoCtl() const
{
    engine::Object* object = videoCtl.Get();
    return object ? object->GetComponent<VideoScreen>() : nullptr;
}

void TaskVideoScript::OnDestroy()
{
    PelluviaController::SetScreenAutoRotation(false, false);
    if (engine::Object* object = videoCtl.Get()) GetWorld().Destroy(*object);
}

} // namespace pelluvia
