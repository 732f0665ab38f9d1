/*
 * Moves the child between a lesson's tasks, its information and result screens, the home screen
 * and the next lesson. Requests arrive as events; GoForward and GoBack choose a target index, and
 * GoToTask starts GoToTaskCo, which saves, stops the left task, adjusts the target and opens it.
 * An index below 0 opens the information screen, one at or past the task count the result screen.
 * The handle goToTaskCoId marks a change under way and rewardSequenceSet a reward sequence; both
 * decide whether a further request is taken, replaced or dropped. Init has to run before any move.
 */
#include "player/LessonNavigation.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/INaviBar.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/LessonScreenEvents.h"
#include "player/NaviRequests.h"
#include "player/PauseMenuScript.h"
#include "scores/DiamondScorePanel.h"
#include "scores/Scores.h"
#include "scores/StarScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/media/VideoScreen.h"
#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/stories/TaskMapScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/dialogs/DialogM.h"

#include "engine/resources/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

using Status = TaskResult::Status;

bool IsLoadingIndicatorActive()
{
    return PelluviaController::IsLoadingIndicatorActive();
}

} // namespace

// ---- singleton ----

LessonNavigation& LessonNavigation::Instance()
{
    // Precondition: a world is running whenever no navigation exists yet. IsInstance asks without
    // creating one.
    if (LessonNavigation* existing = PelluviaController::_LessonNavigation.Get()) return *existing;
    engine::World& world = *engine::World::Current();
    return world.CreateObject("LessonNavigation").AddComponent<LessonNavigation>();
}

bool LessonNavigation::IsInstance()
{
    return PelluviaController::_LessonNavigation.IsAlive();
}

void LessonNavigation::DestroyInstance()
{
    LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get();
    if (!navigation) return;
    // The sequence is stopped before the lesson is let go and the object destroyed, so it does not
    // go on without them.
    navigation->StopRewardAndDonePanelCo();
    navigation->lesson.reset();
    navigation->GetWorld().Destroy(navigation->GetObject());
    // Cleared here rather than left to OnDestroy, so that IsInstance answers false from this
    // moment, whenever the object itself goes.
    PelluviaController::_LessonNavigation.Reset();
}

void LessonNavigation::Awake()
{
    // A second navigation goes at once; the first stays the one in use.
    if (LessonNavigation* existing = PelluviaController::_LessonNavigation.Get();
        existing && existing != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    PelluviaController::_LessonNavigation = this;
}

void LessonNavigation::OnDestroy()
{
    // A second navigation that Awake turned away must not clear the handle of the first one.
    if (PelluviaController::_LessonNavigation.Get() == this) PelluviaController::_LessonNavigation.Reset();
}

void LessonNavigation::Init(std::shared_ptr<Lesson> playedLesson, engine::Object& parent)
{
    GetObject().SetParent(&parent, false);
    // Set before ConnectRequests, because the handlers read the lesson and mostly do nothing
    // without it.
    lesson = std::move(playedLesson);
    if (INaviBar* bar = INaviBar::Get()) bar->DisableAllButtons();
    ConnectRequests();
}

void LessonNavigation::ConnectRequests()
{
    // The subscriptions are tied to this component. Handlers capture the raw this pointer, so they
    // must not be subscribed under an owner that outlives it.
    TaskScreenEvents::goForwardRequested.Subscribe(*this, [this](bool isForce) { GoForward(isForce); });
    TaskScreenEvents::goBackRequested.Subscribe(*this, [this] { GoBack(); });
    TaskScreenEvents::goReplayTaskRequested.Subscribe(*this, [this](int taskIdx) { GoReplayTask(taskIdx); });
    TaskScreenEvents::goHomeRequested.Subscribe(*this, [this] { GoHome(); });
    TaskScreenEvents::goToResultsRequested.Subscribe(*this, [this] { GoToResults(); });
    TaskScreenEvents::checkDoneRequested.Subscribe(*this, [this](bool isResultLoading, TaskScript& screen)
                                                   { CheckDone(isResultLoading, screen); });
    TaskScreenEvents::pointAtForwardRequested.Subscribe(*this, [this](float delay, bool isGoHome)
                                                        { AnimHelperToFwd(delay, isGoHome); });

    NaviRequests::showReplayDialogRequested.Subscribe(*this,
                                                      [this](int taskIdx) { ShowReplayDialog(taskIdx); });
    NaviRequests::goNextLessonRequested.Subscribe(*this, [this] { GoNextLesson(); });
    NaviRequests::showHintsPanelRequested.Subscribe(*this, [this] { ShowHintsPanel(); });
    NaviRequests::showTextHintRequested.Subscribe(*this, [this] { ShowTextHint(); });
    NaviRequests::showTaskSettingsRequested.Subscribe(*this, [this] { ShowTaskSettings(); });
    NaviRequests::pauseButtonClicked.Subscribe(*this, [this](bool isPause, TaskScript* screen)
                                               { OnClickPauseButton(isPause, screen); });
    NaviRequests::goToTaskRequested.Subscribe(
        *this,
        [this](int taskIdx, bool isSaveResult, bool isThumbnailEffect, TransitionMode mode, bool showPanel)
        { GoToTask(taskIdx, isSaveResult, isThumbnailEffect, mode, showPanel); });
    NaviRequests::showPauseMenuRequested.Subscribe(*this, [this](bool show) { ShowPauseMenu(show); });
    // The asked events return their answer through the reference parameter; with no navigation
    // subscribed, the asker keeps the value it passed in.
    NaviRequests::thumbnailTasksAsked.Subscribe(*this, [this](std::vector<int>& tasks)
                                                { tasks = GetTasksListForThumnails(); });
    NaviRequests::prevRelevantTaskAsked.Subscribe(*this, [this](int taskIdx, bool isHasThumbnail, int& answer)
                                                  { answer = GetPrevRelevantTask(taskIdx, isHasThumbnail); });
    NaviRequests::nextRelevantTaskAsked.Subscribe(*this, [this](int taskIdx, bool isMovie, int& answer)
                                                  { answer = GetNextRelevantTask(taskIdx, isMovie); });
    NaviRequests::anyViewedTaskAsked.Subscribe(*this, [this](bool& answer) { answer = IsAnyViewedTask(); });

    LessonScreenEvents::goToTaskRequested.Subscribe(
        *this,
        [this](int taskIdx, bool isSaveResult, bool isThumbnailEffect, TransitionMode mode, bool showPanel)
        { GoToTask(taskIdx, isSaveResult, isThumbnailEffect, mode, showPanel); });
    LessonScreenEvents::pointAtHomeRequested.Subscribe(*this,
                                                       [this](float delay) { AnimHelperToHome(delay); });
}

// ---- relevant tasks ----

Task* LessonNavigation::TaskAt(int idx) const
{
    return lesson ? lesson->GetTaskByIndex(idx) : nullptr;
}

int LessonNavigation::TaskCount() const
{
    return lesson ? lesson->TaskCount() : 0;
}

Task* LessonNavigation::RunningTask() const
{
    // The task screen knows its task best. The index lookup below serves a task shown without a
    // screen, such as a web page, and counts only while the scene is showing a task.
    if (TaskScript* script = currentTaskScrpt.Get()) return script->currentTask;
    LessonScene* scene = LessonScene::Get();
    if (!scene || !scene->ShowingTask() || !lesson) return nullptr;
    return TaskAt(lesson->currentTaskIdx);
}

bool LessonNavigation::IsRelevant(const Task& task) const
{
    // A group is represented by its head, the task whose id is the group id. With tasks 7, 8 and 9
    // all in group 7, just task 7 is relevant; 8 and 9 are entered through gotoTaskId jumps in
    // GoForward.
    return !task.isOptional && task.isVisible &&
           (task.belongsToGroupId < 0 || task.belongsToGroupId == task.taskId);
}

bool LessonNavigation::HasRelevantTask() const
{
    for (int idx = 0; idx < TaskCount(); ++idx)
        if (const Task* task = TaskAt(idx); task && IsRelevant(*task)) return true;
    return false;
}

// Searches upwards, beginning with taskIdx itself. When nothing fits it returns the task count,
// which GoToTaskCo takes as the result screen: with 5 tasks and 3 and 4 not relevant, a search
// from 3 gives 5. An index outside the list comes back unchanged.
int LessonNavigation::GetNextRelevantTask(int taskIdx, bool isMovie) const
{
    const int count = TaskCount();
    if (taskIdx < 0 || taskIdx >= count) return taskIdx;
    int idx = taskIdx;
    for (; idx < count; ++idx)
    {
        const Task* task = TaskAt(idx);
        if (!task || !IsRelevant(*task)) continue;
        // Movie mode stops at animated stories and slideshows and passes over the rest.
        if (isMovie && !task->isAnimatedStory && task->type != "slideshow") continue;
        return idx;
    }
    return idx;
}

// Unlike the overload with isMovie, this one ends at the last task of the thumbnail list and
// answers resultScreenTaskIdx beyond it. If that last index is 4, a call with 5 gives the result
// screen at once, and so does a search from 4 when task 4 is not relevant.
int LessonNavigation::GetNextRelevantTask(int taskIdx) const
{
    const int last = GetTaskIdxLastForThumnails();
    if (taskIdx == last + 1 || !TaskAt(taskIdx)) return resultScreenTaskIdx;
    for (int idx = taskIdx; idx < TaskCount(); ++idx)
    {
        if (idx > last) return resultScreenTaskIdx;
        const Task* task = TaskAt(idx);
        if (task && IsRelevant(*task)) return idx;
    }
    return resultScreenTaskIdx;
}

// Searches downwards, beginning with taskIdx itself, so callers pass the current index minus 1.
// The answer -1 means nothing was found or the index is not in the lesson, and GoToTaskCo turns it
// into the information screen.
int LessonNavigation::GetPrevRelevantTask(int taskIdx, bool isHasThumbnail) const
{
    if (taskIdx < 0 || !TaskAt(taskIdx)) return -1;
    for (int idx = taskIdx; idx >= 0; --idx)
    {
        const Task* task = TaskAt(idx);
        if (!task || !IsRelevant(*task)) continue;
        if (isHasThumbnail && !task->isHasThumbnail) continue;
        return idx;
    }
    return -1;
}

// Tells whether nothing that must be played follows idx; the task at idx is not examined itself.
// With 6 tasks, 4 optional and 5 hidden, index 3 gives true, while index 6 lies past the end and
// gives false.
bool LessonNavigation::isTaskRelevantLastByIdx(int idx) const
{
    const int count = TaskCount();
    if (idx >= count) return false;
    if (idx == count - 1) return true;
    for (int i = idx + 1; i < count; ++i)
    {
        const Task* task = TaskAt(i);
        // Group members count here, although IsRelevant would pass over them.
        if (task && !task->isOptional && task->isVisible) return false;
    }
    return true;
}

bool LessonNavigation::isNextPostrollLastAndNotViewed() const
{
    if (!lesson) return false;
    const int next = lesson->currentTaskIdx + 1;
    if (!isTaskRelevantLastByIdx(next)) return false;
    const Task* task = TaskAt(next);
    if (task && task->flow == Task::Flow::Postroll)
        if (const TaskResult* result = LessonResult::GetTaskResult(task))
            return result->status() == Status::Opened;
    return true;
}

std::vector<int> LessonNavigation::GetTasksListForThumnails() const
{
    if (!lesson) return {};
    return Task::GetTaskHasStarIdxs(lesson->tasks ? &*lesson->tasks : nullptr,
                                    lesson->showCantReadHiddenTasks);
}

int LessonNavigation::GetTaskIdxLastForThumnails() const
{
    const std::vector<int> list = GetTasksListForThumnails();
    // 0 is also the answer when the list is empty, so it does not prove that task 0 has a
    // thumbnail.
    return list.empty() ? 0 : list.back();
}

bool LessonNavigation::IsAnyViewedTask() const
{
    for (int idx = 0; idx < TaskCount(); ++idx)
    {
        const Task* task = TaskAt(idx);
        if (!task || !task->HasResult()) continue;
        // Relies on the order of the Status values: whatever ranks above Opened counts as viewed.
        if (const TaskResult* result = LessonResult::GetTaskResult(task);
            result && result->status() > Status::Opened)
            return true;
    }
    return false;
}

bool LessonNavigation::IsNaviPanelShown() const
{
    // Raise returns after the subscriber has filled in the state, so it can be read on the next
    // line.
    LessonPlayerEvents::NaviPanelState panel;
    LessonPlayerEvents::naviPanelAsked.Raise(panel);
    return panel.exists && panel.shown;
}

// ---- moves ----

void LessonNavigation::GoForward(bool isForce)
{
    // Checked before the panels: after a bonus task with this setting, forward leads home even
    // while a menu is open.
    Task* running = RunningTask();
    if (running && running->isBouns && AppConfig::goHomeafterBonusTask)
    {
        GoHome();
        return;
    }
    // With the pause menu or the navigation panel open, forward and back step through the
    // thumbnails and leave the running task alone.
    if (IsPauseMenuShown() || IsNaviPanelShown())
    {
        LessonPlayerEvents::thumbnailsStepRequested.Raise(1);
        return;
    }
    INaviBar* bar = INaviBar::Get();
    // Comes before the tests that may drop the tap, so the old-style bar leaves its done look even
    // when no move follows.
    if (!PelluviaController::IsNewNavi && bar && bar->IsDoneMode()) bar->SetTaskMode();
    if (IsLoadingIndicatorActive()) return;
    // In the old style a plain forward waits for the reward sequence: RunRewardSequence clears the
    // flag at its end. A forced forward passes.
    if (!PelluviaController::IsNewNavi && !isForce && rewardSequenceSet) return;
    LessonScene* scene = LessonScene::Get();
    if (!scene || !lesson) return;

    // Leaving the last of 5 tasks (index 4) asks from 5, which returns 5 and leads to the result
    // screen.
    const int next = GetNextRelevantTask(lesson->currentTaskIdx + 1, PelluviaController::IsMovieMode);
    if (scene->ShowingTask())
    {
        TaskScript* screen = scene->CurrentScript();
        // A web page has no task screen: forward leads on from it all the same, loaded or not.
        if (!screen)
        {
            GoToTask(next, true, !PelluviaController::IsNewNavi, TransitionMode::Norm, true);
            return;
        }
        // A task with slides left uses the tap for its next slide, and the child stays in the
        // task.
        if (screen->NextSlide()) return;
        Task* task = screen->currentTask;
        TransitionMode mode = TransitionMode::Norm;
        int target = next;
        const bool isGroupMember =
            task && task->belongsToGroupId >= 0 && task->belongsToGroupId != task->taskId;
        if (next != resultScreenTaskIdx && task)
        {
            // The jump chosen by an answer comes before the group rules, and applies as long as
            // the task is not Done.
            if (screen->answerGotoTaskId >= 0 && screen->currStatus != Status::Done)
            {
                // A task the lesson does not have gives -1: the information screen opens.
                target = lesson->GetTaskIdxByTaskId(screen->answerGotoTaskId);
                mode = TransitionMode::ForceOverlay;
            }
            else if (isGroupMember && task->gotoTaskId >= 0)
            {
                // Moving on inside a group skips the congratulation; with mode None,
                // ShowTransitionAnimIe asks for no done display.
                mode = TransitionMode::None;
                target = lesson->GetTaskIdxByTaskId(task->gotoTaskId);
            }
            else if (isGroupMember && task->gotoTaskId == -1)
            {
                // A gotoTaskId of -1 closes the group. Its result is saved while the last member's
                // screen still exists, and the target stays the next relevant task after the
                // group.
                scene->SaveTaskGroupResult(*task, *screen);
                mode = TransitionMode::GroupScore;
            }
            else if (isGroupMember)
            {
                mode = TransitionMode::None;
            }
        }
        GoToTask(target, true, !PelluviaController::IsNewNavi, mode, true);
        if (task) task->historyStr = "GoForward";
        return;
    }
    if (scene->ShowingLessonInfo())
    {
        GoToTask(next, true, true, TransitionMode::Norm, true);
        return;
    }
    // On the result screen there is nothing further ahead, so forward leaves the lesson.
    GoHome();
}

void LessonNavigation::GoBack()
{
    if (IsPauseMenuShown() || IsNaviPanelShown())
    {
        LessonPlayerEvents::thumbnailsStepRequested.Raise(-1);
        return;
    }
    // Unlike in GoForward, this applies to both navigation styles.
    if (INaviBar* bar = INaviBar::Get(); bar && bar->IsDoneMode()) bar->SetTaskMode();
    if (IsLoadingIndicatorActive()) return;
    LessonScene* scene = LessonScene::Get();
    if (!scene || !lesson) return;

    int target = -1;
    Task* left = nullptr;
    if (scene->ShowingTask())
    {
        TaskScript* screen = scene->CurrentScript();
        // Earlier slides of the same task come first; the task is left once PrevSlide has none to
        // go back to.
        if (screen && screen->PrevSlide()) return;
        left = screen ? screen->currentTask : nullptr;
        target = lesson->IsCurrentTaskFirst() ? -1 : GetPrevRelevantTask(lesson->currentTaskIdx - 1, false);
    }
    else if (scene->ShowingResult())
    {
        // From the result screen back leads to the last relevant task: with 6 tasks the search
        // starts at index 5.
        target = GetPrevRelevantTask(TaskCount() - 1, false);
    }
    else
    {
        return;
    }
    GoToTask(target, true, true, TransitionMode::ForceOverlay, true);
    if (left) left->historyStr = "GoBack";
}

// The entry for task changes. While one is under way the new style drops a further request and the
// old style replaces the running one. Before a new change starts, leftover starts are stopped and
// the bar's buttons and forward timer are switched off.
void LessonNavigation::GoToTask(int inxTask, bool isSaveResult, bool isThmbnailEffect,
                                TransitionMode transMode, bool isShowNaviPanelOnDone)
{
    LessonScene* scene = LessonScene::Get();
    if (!scene || !lesson) return;
    // A system lesson may move even when none of its tasks is relevant.
    if (!HasRelevantTask() && !scene->IsSystemLesson()) return;
    if (PelluviaController::IsNewNavi)
    {
        if (goToTaskCoId.IsRunning())
        {
            isCheckDone = true;
            return;
        }
        // Choosing the task that is already running just returns to it. A replay passes
        // isSaveResult false and therefore gets past this test and restarts the task.
        if (isSaveResult && !scene->IsSystemLesson() && inxTask == lesson->currentTaskIdx &&
            scene->ShowingTask())
        {
            LessonPlayerEvents::naviPanelSelectRequested.Raise(inxTask);
            if (INaviBar* bar = INaviBar::Get()) bar->SetModeOnHideDonePanel();
            return;
        }
    }
    else if (goToTaskCoId.IsRunning())
    {
        StopRoutine(goToTaskCoId);
        // A replaced change that was switching to a screen must not finish that switch too.
        scene->StopShowingScreen();
        isCheckDone = true;
    }
    scene->lastAllAdditionalScore = 0;
    // The start is a routine of its own, so stopping goToTaskCoId does not end it. In the old
    // style GoToTaskCo also lets go of this handle at once, which is why the scene is asked to
    // stop its start as well.
    if (StartTaskCo.IsRunning()) StopRoutine(StartTaskCo);
    scene->StopTaskStarting();
    if (INaviBar* bar = INaviBar::Get())
    {
        bar->DisableAllButtons();
        bar->DisableFwdButtonTimer();
    }
    goToTaskCoId =
        StartRoutine(GoToTaskCo(inxTask, isSaveResult, isThmbnailEffect, transMode, isShowNaviPanelOnDone));
}

engine::Routine LessonNavigation::GoToTaskCo(int inxTask, bool isSaveResult, bool isThmbnailEffect,
                                             TransitionMode transMode, bool isShowNaviPanelOnDone)
{
    // The turn back to portrait can take many frames, so scene and lesson are looked up after it.
    co_await ReturnToPortrait();
    LessonScene* scene = LessonScene::Get();
    if (!scene || !lesson) co_return;

    TransitionMode mode = transMode;
    // Read before StopCurrentTask below. Leaving a preroll, or a task marked noCongrats, overrides
    // the caller's mode so that no congratulation is shown.
    const Task* leaving = RunningTask();
    const bool leavingPreroll = leaving && leaving->flow == Task::Flow::Preroll;
    if (leaving && (leavingPreroll || leaving->noCongrats)) mode = TransitionMode::None;

    scene->isSaveResult = isSaveResult;
    // The result is stored before the transition and before the task is stopped.
    if (isSaveResult) LessonResult::SaveTaskResultToLocal();

    if (PelluviaController::IsNewNavi)
    {
        ShowTransitionsAnimCo =
            StartRoutine(ShowTransitionAnimIe(inxTask, isThmbnailEffect, mode, isSaveResult));
        // Waits until the transition and any reward sequence are over. The old task is still there
        // during this time, as the reward display works with its screen.
        while (ShowTransitionsAnimCo.IsRunning())
            co_await engine::NextFrame();
        // Looked up again, because the scene may have gone during the frames waited.
        scene = LessonScene::Get();
        if (!scene) co_return;
        if (scene->IsSystemLesson())
            if (INaviBar* bar = INaviBar::Get()) bar->SetVisible(false);
    }

    LessonPlayerEvents::effectsStopRequested.Raise();
    lesson->StopCurrentTask();
    if (auto* resources = GetWorld().GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
    // The index of the task being left; the rules below compare the target with it to tell forward
    // from backward.
    const int current = lesson->currentTaskIdx;
    iTaskCurrentIdxLast = current;

    int target = inxTask;
    const int count = TaskCount();
    // Index 0 has no task before it, and indices outside the list name screens, so neither is
    // adjusted.
    if (target >= 1 && target < count)
    {
        const int prev = GetPrevRelevantTask(target - 1, false);
        if (prev >= 0)
        {
            const Task* prevTask = TaskAt(prev);
            Task* targetTask = TaskAt(target);
            if (prevTask->flow == Task::Flow::Preroll)
            {
                // A Done preroll never plays again, nor right after itself.
                const TaskResult* result = LessonResult::GetTaskResult(prevTask);
                // The preroll takes the target's place when it has no result, when it was merely
                // opened and no preroll is being left, or when it was viewed but is not the task
                // being left. Going to 3 with an unplayed preroll at 2 opens 2; going on from 2
                // then opens 3.
                if (!result || (result->status() == Status::Opened && !leavingPreroll) ||
                    (result->status() == Status::FullyViewed && prev != current))
                    target = prev;
            }
            else if (targetTask->flow == Task::Flow::Postroll)
            {
                // A finished lesson passes over the postroll with the plain overlay, on both roads
                // that can land on it; a postroll reached forward as the last task keeps its mode.
                bool passed = false;
                if (target != count - 1)
                {
                    passed = true;
                    const TaskResult* result = LessonResult::GetTaskResult(targetTask);
                    // Going backwards passes over a postroll already viewed: coming from 7 to a
                    // viewed postroll at 5 opens 4. Going forwards the target stays.
                    if (result && result->status() == Status::FullyViewed && target < current)
                        target = target - 1;
                }
                else if (scene->ShowingResult())
                {
                    passed = true;
                    target = GetPrevRelevantTask(count - 1, false);
                    const TaskResult* result = LessonResult::GetTaskResult(TaskAt(target));
                    // Back from the result screen, a last task already viewed is passed over for
                    // the relevant one before it.
                    if (result && result->status() == Status::FullyViewed)
                        target = GetPrevRelevantTask(target - 1, false);
                }
                if (passed && lesson->LessonProgress() >= 100.0f) mode = TransitionMode::ForceOverlay;
            }
        }
    }

    // Tested after the adjustments, because the search for an earlier task can itself give -1.
    if (target >= count || target < 0)
    {
        if (target >= count)
            scene->ShowResult(TransitionMode::Norm);
        else
            scene->ShowLessonInfo(TransitionMode::Norm);
        // The old style's switch keeps the left task on view for its overlay's first frames (the
        // new style's loading indicator covers them): the change runs until the screen is there,
        // so that a tap meanwhile replaces it instead of starting a second one.
        if (!PelluviaController::IsNewNavi)
            while (LessonScene::Get() && LessonScene::Get()->IsShowingScreen())
                co_await engine::NextFrame();
    }
    else
    {
        // The new style waits for the start to finish, so goToTaskCoId keeps running and further
        // requests are dropped until the task is up. The old style ends the change here while the
        // start goes on by itself.
        StartTaskCo = StartRoutine(scene->StartTask(target, mode, isShowNaviPanelOnDone));
        if (PelluviaController::IsNewNavi)
            while (StartTaskCo.IsRunning())
                co_await engine::NextFrame();
        StartTaskCo = {};
    }
    goToTaskCoId = {};
}

// The new style's step between saving and stopping the task. With the navigation panel open it
// updates the scores and may animate the thumbnails; otherwise it runs the reward sequence.
// Replays, which do not save, and pages without a task screen pass through the second road without
// a reward.
engine::Routine LessonNavigation::ShowTransitionAnimIe(int inxTask, bool isThmbnailEffect,
                                                       TransitionMode transMode, bool isSaveResult)
{
    TaskScript* screen = currentTaskScrpt.Get();
    const Task* task = screen ? screen->currentTask : nullptr;
    // A left task without a thumbnail has no place to animate from, so the end index stays at the
    // current task: going from such a task 3 to 4 gives 3.
    const int endTaskIdx =
        (!task || task->isHasThumbnail) ? inxTask : (lesson ? lesson->currentTaskIdx : inxTask);
    if (IsNaviPanelShown())
    {
        if (LessonScene* scene = LessonScene::Get()) scene->UpdateScoreAndPanels(screen, false, true);
        if (isThmbnailEffect)
        {
            // Input is off before the animation starts, so a tap cannot choose another thumbnail
            // during the 0.3 s.
            LessonPlayerEvents::naviPanelInputRequested.Raise(false);
            LessonPlayerEvents::naviPanelThumbnailAnimRequested.Raise(endTaskIdx);
            co_await engine::WaitSeconds(0.3f);
        }
        else
        {
            co_await engine::WaitSeconds(0.1f);
        }
    }
    else if (screen && isSaveResult && !rewardSequenceSet)
    {
        LessonPlayerEvents::transitionOverlayActivateRequested.Raise();
        screen->StopCheckDoneWithDelayCo();
        isCheckDone = false;
        ShowDoneMode mode = ShowDoneMode::Default;
        // None and ForceOverlay win over the thumbnail effect. A backward move, which comes with
        // ForceOverlay, therefore shows no congratulation even though it asks for the effect.
        if (transMode == TransitionMode::None || transMode == TransitionMode::ForceOverlay)
            mode = ShowDoneMode::None;
        else if (isThmbnailEffect)
            mode = ShowDoneMode::ThumbnailEffect;
        // When nobody supplies a sequence there is nothing to wait for and the change goes on at
        // once.
        if (StartRewardSequence(mode, screen, endTaskIdx))
            while (ShowRewardAndDonePanelCo.IsRunning())
                co_await engine::NextFrame();
    }
    ShowTransitionsAnimCo = {};
}

// Asks the subscriber for a routine to run; if none is put into sequence, it returns false and
// leaves the state as it was. Callers check rewardSequenceSet or stop the old sequence first, so
// two do not overlap.
bool LessonNavigation::StartRewardSequence(ShowDoneMode mode, TaskScript* taskScript, int endTaskIdx)
{
    engine::Routine sequence;
    LessonPlayerEvents::rewardSequenceAsked.Raise(mode, taskScript, endTaskIdx, 0.0f, sequence);
    if (!sequence.Valid()) return false;
    // Set before the start, since RunRewardSequence clears it at its end; set afterwards, it could
    // stay true for a sequence that finishes at once.
    rewardSequenceSet = true;
    ShowRewardAndDonePanelCo = StartRoutine(RunRewardSequence(std::move(sequence)));
    return true;
}

engine::Routine LessonNavigation::RunRewardSequence(engine::Routine sequence)
{
    // The given routine is wrapped so that the state is cleared after it. If the wrapper is
    // stopped midway the lines below do not run, and StopRewardAndDonePanelCo does the same
    // clearing.
    co_await std::move(sequence);
    // A finished sequence no longer holds back the done button or the old style's forward.
    ShowRewardAndDonePanelCo = {};
    rewardSequenceSet = false;
}

// ---- done check, replays, leaving ----

void LessonNavigation::CheckDone(bool isResultLoading, TaskScript& taskScript)
{
    // Like forward, the done button first uses up the remaining slides.
    if (taskScript.NextSlide()) return;
    taskScript.OnClickCheckMarkBtn();
    LessonPlayerEvents::transitionOverlayActivateRequested.Raise();
    ShowDoneMode mode = ShowDoneMode::DoneButtonClick;
    // Read after OnClickCheckMarkBtn, so that a status changed by that click is the one that
    // counts.
    if (taskScript.currStatus == Status::Done)
    {
        if (AnswerItems* row = taskScript.AnswerItemsRow()) row->AnimToCorrectAnswer();
        HintsPanelView::DestroyInstance();
        if (isResultLoading) mode = ShowDoneMode::UpButtonClick;
    }
    // A sequence already running is left to finish. The check is noted in isCheckDone either way.
    if (!rewardSequenceSet) StartRewardSequence(mode, &taskScript, -100);
    isCheckDone = true;
}

void LessonNavigation::OnClickPauseButton(bool isPause, TaskScript* taskScript)
{
    if (isPause && taskScript)
    {
        LessonPlayerEvents::transitionOverlayActivateRequested.Raise();
        // Unlike CheckDone, a pause tap replaces a running sequence, so the old one has to go
        // before the new one is started.
        StopRewardAndDonePanelCo();
        StartRewardSequence(ShowDoneMode::UpButtonClick, taskScript, -100);
        return;
    }
    if (!isPause)
    {
        LessonPlayerEvents::NaviPanelState panel;
        LessonPlayerEvents::naviPanelAsked.Raise(panel);
        if (panel.exists) LessonPlayerEvents::naviPanelSelectRequested.Raise(-1);
    }
}

void LessonNavigation::StopRewardAndDonePanelCo()
{
    if (ShowRewardAndDonePanelCo.IsRunning()) StopRoutine(ShowRewardAndDonePanelCo);
    ShowRewardAndDonePanelCo = {};
    rewardSequenceSet = false;
}

void LessonNavigation::ShowReplayDialog(int taskIdx)
{
    LessonScene* scene = LessonScene::Get();
    // The new style decides by the index it is given, the old style by whether a task is on
    // screen. An old-style index of -1 stands for the running task and is filled in by
    // ReplayDialogClick.
    const bool aboutTask = PelluviaController::IsNewNavi ? (taskIdx >= 0 && taskIdx < TaskCount())
                                                         : (scene && scene->ShowingTask());
    if (aboutTask)
    {
        sDialogName = "ReplayTask";
        taskIdxForReplay = taskIdx;
    }
    else
    {
        // Demo mode does not offer to replay the whole lesson and leads to the account instead.
        if (PelluviaController::IsDemoMode)
        {
            GoToAccount();
            return;
        }
        sDialogName = "ReplayLesson";
    }
    DialogM::Show("warning", Localization::Translate(sDialogName),
                  Localization::Translate("ProgressWillBeLost"),
                  {Localization::Translate("Replay"), Localization::Translate("Cancel")}, true);
    // The dialog may outlive the navigation; through the handle a late click then does nothing.
    const engine::Handle<LessonNavigation> self(this);
    DialogM::SubscribeToButtonClick(
        [self](int buttonId)
        {
            if (LessonNavigation* navigation = self.Get()) navigation->ReplayDialogClick(buttonId);
        });
}

void LessonNavigation::ReplayDialogClick(int buttonId)
{
    // Button 0 is the first label passed to DialogM::Show, Replay. Any other button just ends the
    // subscription.
    if (buttonId == 0)
    {
        if (!PelluviaController::IsNewNavi) ShowPauseMenu(false);
        // The dialog's name doubles as the memory of which question was asked, so it must still
        // hold the value set by ShowReplayDialog.
        if (sDialogName == "ReplayLesson")
        {
            GoReplayLesson();
        }
        else
        {
            if (taskIdxForReplay == -1 && lesson) taskIdxForReplay = lesson->currentTaskIdx;
            GoReplayTask(taskIdxForReplay);
        }
    }
    DialogM::UnSubscribeToButtonClick();
}

void LessonNavigation::TakeOffStars(int points)
{
    // The total is lowered first, because the panel text below is read from it: 120 stars less a
    // 3-point task shows 117.
    if (Scores* scores = Scores::currLangScores)
        scores->SetCurrentLangTotalScore(scores->CurrentLangTotalScore() - points);
    if (StarScorePanel::IsInstance())
    {
        StarScorePanel* panel = StarScorePanel::Instance();
        panel->SetScoreText(Scores::TotalScores(), true);
        panel->AddAdditionalScore(0);
    }
}

void LessonNavigation::DeleteOwnChatMessages(int taskId) const
{
    if (lesson) LessonPlayerEvents::ownChatMessagesDeleteRequested.Raise(lesson->number, taskId);
}

// Restarts a task, with -1 for the running one. Its stars leave the total first, then its stored
// result is deleted or lowered, and the change goes through GoToTask without saving.
void LessonNavigation::GoReplayTask(int taskIdx)
{
    if (!lesson) return;
    Task* running = RunningTask();
    Task* replayed = taskIdx == -1 ? running : lesson->GetTaskByIndex(taskIdx);
    if (replayed)
    {
        TaskResult* stored = LessonResult::GetTaskResult(replayed);
        const bool wasDone = stored && stored->IsDone();
        // Points are taken back just from a Done task, the case in which they can be in the total.
        if (replayed->points > 0 && wasDone)
        {
            TakeOffStars(replayed->points);
            // The stars went out of the total: doing the task again brings them back once.
            replayed->isScoreAdded = false;
        }
        if (running && running->taskId != replayed->taskId)
        {
            LessonResult::DeleteTaskResult(replayed);
        }
        else if (wasDone && LessonResult::currentLessonResult)
        {
            // The running task is left without saving; its stored result must no longer say
            // Done, or the next visit would count its stars as already in the total.
            stored->SetStatus(Status::FullyViewed);
            // The lesson's score is worked out again after the status was lowered and before it is
            // saved, so the stored file agrees with the new status.
            LessonResult::currentLessonResult->UpdateScoreAndIsDone(false, false);
            LessonResult::currentLessonResult->SaveToLocal();
        }
        replayed->historyStr = "ReplayTask";
        DeleteOwnChatMessages(replayed->taskId);
    }
    const int target = taskIdx == -1 ? lesson->currentTaskIdx : taskIdx;
    if (PelluviaController::IsNewNavi)
    {
        // Saving is off so that the state being left does not overwrite the result just changed.
        // It also keeps GoToTask from treating the running task as already open.
        GoToTask(target, false, false, TransitionMode::None, true);
        LessonPlayerEvents::naviPanelHideRequested.Raise(0.5f);
    }
    else
    {
        GoToTask(target, false, true, TransitionMode::None, true);
    }
}

void LessonNavigation::GoReplayLesson()
{
    LessonScene* scene = LessonScene::Get();
    if (LessonResult* result = LessonResult::currentLessonResult.get())
    {
        // The score has to be read before RemoveLessonResult, as the pointer belongs to the result
        // being removed.
        if (result->score > 0) TakeOffStars(result->score);
        isReplay = true;
        LessonResult::RemoveLessonResult(true);
        // Every star of the lesson left the total: each task brings its own back once.
        if (lesson && lesson->tasks)
            for (const auto& task : *lesson->tasks)
                if (task) task->isScoreAdded = false;
    }
    if (Task* running = RunningTask()) running->historyStr = "ReplayLesson";
    if (scene)
    {
        // The running task belongs to the result just removed: nothing of it is saved.
        scene->isSaveResult = false;
        scene->ShowLessonInfo(TransitionMode::Norm);
    }
    LessonPlayerEvents::thumbnailsRefreshRequested.Raise();
    DeleteOwnChatMessages(-1);
}

void LessonNavigation::GoToAccount()
{
    LessonResult::RemoveLessonResult(false);
    PelluviaController::LoadAccount();
}

void LessonNavigation::GoToResults()
{
    // Opens the result screen without going through GoToTask: this road saves nothing and runs no
    // reward sequence.
    if (lesson) lesson->StopCurrentTask();
    if (LessonScene* scene = LessonScene::Get()) scene->ShowResult(TransitionMode::Norm);
}

void LessonNavigation::GoHome()
{
    PelluviaController::ShowLoadingIndicator(true);
    // The indicator is already on by now, but a second request does not start a second way home.
    if (GoHomeCo.IsRunning() || goHomeRunning) return;
    // A task change under way would build its task on the way out, and a task that fails to
    // build would leave its error dialog over the home screen.
    if (goToTaskCoId.IsRunning()) StopRoutine(goToTaskCoId);
    if (StartTaskCo.IsRunning()) StopRoutine(StartTaskCo);
    goToTaskCoId = {};
    StartTaskCo = {};
    // The scene's own task work is stopped as well, since the handles above cover just the
    // routines held here.
    if (LessonScene* scene = LessonScene::Get()) scene->StopTasksForLeaving();
    GoHomeCo = StartRoutine(GoHomeIe());
}

engine::Routine LessonNavigation::GoHomeIe()
{
    goHomeRunning = true;
    // The screen is turned back before the lesson is taken apart, because the wait depends on the
    // video screen still being there.
    co_await ReturnToPortrait();
    MuteAllAudio(false);
    if (Task* running = RunningTask()) running->historyStr = "GoHome";
    if (LessonScene* scene = LessonScene::Get())
    {
        // The shown screen is destroyed before the scene's handle to it is emptied; afterwards it
        // could no longer be found this way.
        if (TaskScript* shown = scene->LessonScreen().Get()) TaskUtils::DestroyTrf(&shown->GetObject());
        scene->SetLessonScreen({});
        scene->BeforeLeavingLesson();
    }
    goHomeRunning = false;
    GoHomeCo = {};
    // No dialog of a task outlives its lesson.
    if (DialogM::isShown()) DialogM::DestroyInstance();
    if (PelluviaController::IsDemoMode)
        GoToAccount();
    else
        PelluviaController::LoadHome(false);
}

void LessonNavigation::GoNextLesson()
{
    if (IsLoadingIndicatorActive()) return;
    // Switched on after the test above, which would otherwise drop this very request. GoHome does
    // not test the indicator, so the way home below still works.
    PelluviaController::ShowLoadingIndicator(true);
    if (PelluviaController::IsDemoMode)
    {
        GoToAccount();
        return;
    }
    if (!lesson) return;
    const std::shared_ptr<Lesson> next = Lesson::GetNextAvailableLesson(lesson->Index(), false);
    // No next lesson, or one not downloaded yet, leads home.
    if (!IsGoodLessonToGoToNext(next.get()))
    {
        GoHome();
        return;
    }
    if (LessonScene* scene = LessonScene::Get())
    {
        scene->CleanupTask(false);
        scene->BeforeLeavingLesson();
    }
    PelluviaController::LoadHomeBackground();
    // The next lesson becomes the current one before anything is loaded; its own follower is then
    // fetched ahead.
    next->SetCurrent(next->groupNameWhenLessonFoundAsNext);
    next->PredownloadNextLesson();
    bool systemSceneFirst = false;
    // A subscriber may claim a system scene first. The lesson is then not loaded here; its number
    // and task 0 are stored as the last position instead.
    LessonPlayerEvents::systemSceneBeforeNextLessonAsked.Raise(systemSceneFirst);
    if (!systemSceneFirst)
    {
        PelluviaController::LoadLesson(false);
        return;
    }
    Settings::SetLastLessonId(next->number);
    Settings::SetLastTaskId(0);
}

bool LessonNavigation::IsGoodLessonToGoToNext(Lesson* next)
{
    // Automatic tests do not go on into synthetic lessons.
    return next && next->IsDownloaded() && !(Settings::AutoTest() && next->isSynthetic);
}

// ---- pointing hand and bar buttons ----

void LessonNavigation::AnimHelperToFwd(float delay, bool isGoHome)
{
    // With the bar hidden there is no button to point at. Movie mode and animated stories with a
    // jump go forward by themselves; otherwise the bar is brought back.
    if (INaviBar* bar = INaviBar::Get(); bar && !bar->IsVisible())
    {
        const Task* running = RunningTask();
        if (PelluviaController::IsMovieMode ||
            (running && running->isAnimatedStory && running->gotoTaskId >= 0))
            GoForward(false);
        else
            bar->SetVisible(true);
    }
    // One pointing hand at a time: further requests are ignored until the flag is cleared.
    if (!animHelperToFwdSet)
    {
        animHelperToFwdSet = true;
        AnimHelperToFwdCo = StartRoutine(AnimHelperToFwdIe(delay, isGoHome));
    }
}

engine::Routine LessonNavigation::AnimHelperToFwdIe(float delay, bool isGoHome)
{
    co_await engine::WaitSeconds(delay);
    // Bar and screen are looked up after the delay, as either may have changed meanwhile.
    INaviBar* bar = INaviBar::Get();
    const TaskScript* screen = currentTaskScrpt.Get();
    // Without a bar, or while the task is paused, no hand shows until the task is left.
    if (!bar || (screen && screen->IsPaused())) co_return;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) co_return;
    hand->Show({0.0f, -100.0f, PelluviaController::handPosZ}, {0.0f, 0.0f, -90.0f});
    const engine::Vec3 button = isGoHome ? bar->HomeButtonDefPos() : bar->FwdButtonDefPos();
    const float s = HandHelper::Size().y;
    const float p = PelluviaController::padding;
    const bool fast = Settings::AccelerateTest();
    const engine::Handle<engine::Object> handObject(&hand->GetObject());
    // The hand starts up and to the left of the button and then moves slightly further left and
    // down. With the button at (8, -4), s = 2 and p = 0.5 the points are (6.5, -2) and (5.5,
    // -2.33).
    hand->AnimHelper({button.x - s + p, button.y + s, 0.0f},
                     {button.x - s + p - s / 2.0f, button.y + s - s / 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                     "move1(1.0);doreal(0.5);upreal(0.1);move2(0.5);call(end);", false,
                     [handObject, fast](const std::string& step)
                     {
                         // The step callback runs later, when the hand may be gone, hence the
                         // handle instead of a pointer.
                         engine::Object* object = handObject.Get();
                         if (step != "end" || !object) return;
                         object->GetWorld().GetOrAddSystem<engine::TweenManager>().LocalRotate(
                             *object, {0.0f, 0.0f, -135.0f}, fast ? 0.1f : 0.5f);
                     });
    GetWorld().GetOrAddSystem<engine::TweenManager>().LocalRotate(hand->GetObject(), {0.0f, 0.0f, -180.0f},
                                                                  fast ? 0.1f : 1.0f);
    // Cleared once the animation has been started, not when it ends, so a later request can show
    // the hand again.
    animHelperToFwdSet = false;
    AnimHelperToFwdCo = {};
}

void LessonNavigation::AnimHelperToFwdStop()
{
    if (AnimHelperToFwdCo.IsRunning()) StopRoutine(AnimHelperToFwdCo);
    AnimHelperToFwdCo = {};
    // Also needed when the routine has already ended: after its early exit without a bar or in a
    // paused task the flag is still set, and this lets the hand appear again.
    animHelperToFwdSet = false;
}

void LessonNavigation::ShowTextHint()
{
    if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    TaskScript* screen = currentTaskScrpt.Get();
    if (!screen) return;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float n = PelluviaController::GetNaviBarHeight();
    // The hint travels from just below the lower screen edge to just above the bar. With h = 10, p
    // = 0.5 and n = 1.2 it goes from y = -5.5 to y = -3.3.
    screen->ShowHint({0.0f, -h / 2.0f - p, 0.0f}, {0.0f, -h / 2.0f + n + p, 0.0f}, 0.0f, -1.0f, true);
}

void LessonNavigation::ShowHintsPanel()
{
    TaskScript* screen = currentTaskScrpt.Get();
    if (!screen || !screen->currentTask || screen->currentTask->hintsProp.empty()) return;
    // A finished task needs no hints: the button then closes an open hints panel or, without one,
    // points the hand at forward.
    const bool finished = screen->isCorrectAllAnswers || screen->currStatus == Status::Done;
    if (finished && IsNaviPanelShown()) LessonPlayerEvents::naviPanelHideRequested.Raise(0.0f);
    if (HintsPanelView::IsInstance())
    {
        HintsPanelView* panel = HintsPanelView::Instance();
        // Shown, or on its way in or out: the second press closes it.
        if (!panel->IsPanelHidden())
        {
            panel->HidePanel(0.5f);
            return;
        }
    }
    if (finished)
    {
        AnimHelperToFwd(0.0f, false);
        return;
    }
    HintsPanelView* panel = HintsPanelView::Instance();
    panel->CreatePanelObj(&GetObject(), screen->currentTask->hintsProp, screen, 0.24f);
    panel->ShowPanel(0.5f);
}

void LessonNavigation::ShowPauseMenu(bool show)
{
    // With the pause menu switched off, asking for it leaves the lesson, and asking to hide it
    // does nothing.
    if (Settings::HasFlag("DisablePauseMenu"))
    {
        if (show) GoHome();
        return;
    }
    if (!show)
    {
        PauseMenuScript::NavigationRequest(false, false, setScrShotThumbMode);
        return;
    }
    LessonScene* scene = LessonScene::Get();
    if (scene && scene->ShowingTask())
    {
        // The task is paused and the pointing hand removed before the menu covers them.
        scene->SetPauseTask(true);
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        if (lesson) LessonPlayerEvents::naviPanelSelectRequested.Raise(lesson->currentTaskIdx);
        PauseMenuScript::NavigationRequest(true, true, setScrShotThumbMode);
    }
    else if (scene && scene->ShowingLessonInfo())
    {
        LessonPlayerEvents::naviPanelSelectRequested.Raise(-1);
        PauseMenuScript::NavigationRequest(true, false, setScrShotThumbMode);
    }
    else if (scene && scene->ShowingResult())
        PauseMenuScript::NavigationRequest(true, false, setScrShotThumbMode);
    // Sound is paused on every request to show the menu, whichever screen is up.
    if (AudioControlBase* sound = PelluviaController::soundControl.Get()) sound->PauseAudio(0.0f, {});
}

bool LessonNavigation::IsPauseMenuShown() const
{
    // In the new style the navigation panel takes the place of the pause menu.
    return PelluviaController::IsNewNavi ? IsNaviPanelShown() : PauseMenuScript::IsShownForNavigation();
}

void LessonNavigation::MuteAllAudio(bool value)
{
    // The cast gives the braced list a single element type, since soundControl is held as the more
    // specific AudioSoundControl. Absent channels are skipped.
    for (AudioControlBase* channel :
         {static_cast<AudioControlBase*>(PelluviaController::soundControl.Get()),
          PelluviaController::voiceOverAudio.Get(), PelluviaController::backgroundAudio.Get()})
        if (channel) channel->MuteAll(value);
}

engine::Routine LessonNavigation::ReturnToPortrait()
{
    // Without a video screen, or already in portrait, the caller goes on without waiting for a
    // frame.
    if (!VideoScreen::IsInstance() || !PelluviaController::landscape) co_return;
    // A newer call replaces the turn in progress; an earlier caller polls the same member and so
    // waits for the new one.
    if (SetPartraitCo.IsRunning()) StopRoutine(SetPartraitCo);
    SetPartraitCo = StartRoutine(SetPartraitIe());
    while (SetPartraitCo.IsRunning())
        co_await engine::NextFrame();
}

engine::Routine LessonNavigation::SetPartraitIe()
{
    if (!VideoScreen::IsInstance()) co_return;
    PelluviaController::SetScreenAutoRotation(false, false);
    co_await engine::NextFrame();
    // The limit of 1000 frames, about 17 seconds at 60 frames per second, keeps a device that does
    // not turn from holding up the move forever.
    for (int frame = 0; frame < 1000 && VideoScreen::IsInstance() && PelluviaController::landscape; ++frame)
        co_await engine::NextFrame();
    // The bar is laid out again once the turn is over, because its positions depend on the screen
    // geometry.
    if (INaviBar* bar = INaviBar::Get()) bar->InitObjs();
    SetPartraitCo = {};
}

void LessonNavigation::ShowTaskSettings()
{
    LessonScene* scene = LessonScene::Get();
    TaskScript* screen = scene && scene->ShowingTask() ? scene->CurrentScript() : nullptr;
    auto* story = dynamic_cast<TaskAnimatedStoryScript*>(screen);
    // A map screen is left out even when it also passes as an animated story. Null screens fail
    // the first cast and nothing happens.
    if (story && !dynamic_cast<TaskMapScript*>(screen)) story->SettingsDialog();
}

} // namespace pelluvia
