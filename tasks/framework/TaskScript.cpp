/*
 * Drives one task screen from creation to removal: it binds the task held by the parent object,
 * applies the stored result, runs the task, follows the answers and writes the result back. The
 * order is InitCurrentTask, SetTask, then RunTask or RunTaskSafe; a watchdog started in Awake
 * calls Quit when `loaded` is not set in time. currStatus and the answer counts tie these steps
 * together. Requests to the lesson player leave as TaskScreenEvents, and its state comes back
 * through AskScene. Waits run in routines whose handles are kept so that StopTask and Quit can end
 * them.
 */
#include "tasks/framework/TaskScript.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/ProgressIndicator.h"
#include "audio/AudioControlBase.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskBehaviour.h"
#include "content/TaskResult.h"
#include "scores/DiamondScorePanel.h"
#include "scores/PlayGamesScript.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "scores/ScorePanel.h"
#include "scores/StarScorePanel.h"
#include "scores/Scores.h"
#include "storage/Storage.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace pelluvia
{

namespace
{

// Takes a snapshot: the subscriber fills the struct before Raise returns, and the copy does not
// follow later changes. Code that waits, such as ShowHintWithDelay or WaitingToSetDonePanel,
// therefore asks after the wait, not before it.
TaskScreenEvents::Scene AskScene()
{
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    return scene;
}

// A dead handle, or a player without an audio source, counts as silent. RunTaskSafeIe relies on
// this: a missing player must not hold the task back until the time limit.
bool IsPlaying(const engine::Handle<AudioControlBase>& player)
{
    const AudioControlBase* audio = player.Get();
    return audio && audio->audioSource() && audio->IsPlaying();
}

} // namespace

TaskScript::TaskScript()
{
    completionInPercent = 100;
    // Lower bound for the Bible panel's height in AddBibleHintPanel. It is computed once from the
    // padding at construction, so a later change of the padding does not reach a screen that
    // already exists.
    panelHeightMin = 11.0f * PelluviaController::padding;
}

TaskScript::~TaskScript() = default;

// ---------------------------------------------------------------- creation and binding

void TaskScript::Awake()
{
    // Started before the scene check below, so a screen without a lesson scene is watched as well.
    CheckForTaskSetCo = StartRoutine(CheckForTaskSet());
    if (!AskScene().exists) return;
    // CurrentTask is used here because this screen has not bound a task of its own yet; that
    // happens in InitCurrentTask. The lesson is held weakly and may be gone, in which case nothing
    // is registered.
    if (Task* shown = Task::CurrentTask())
        if (auto lesson = shown->lesson.lock()) lesson->SetCurrentTaskScript(this);
    // Has to precede the test below, which reads the screenType set there. Without a lesson scene
    // this point is not reached and screenType keeps its initial value.
    InitOnAwake();
    if (screenType == ScreenType::task && !IsSystemLesson() && Settings::AutoTest())
        TaskScreenEvents::autoTestTaskInit.Raise(*this);
}

void TaskScript::InitOnAwake()
{
    screenType = ScreenType::task;
}

void TaskScript::OnLowMemory()
{
    if (!AskScene().exists || !currentTask) return;
    Dbg::LogWarning("Low memory in task " + currentTask->type);
}

// The load watchdog. `loaded` becomes true in RunTask once SetTask has finished, so a screen that
// was set but not run is ended too, as is one that was run without being set. RunTask stops the
// routine as soon as the task counts as loaded.
engine::Routine TaskScript::CheckForTaskSet()
{
    const bool afterWelcome = AppRoot::LastActiveScene() == "WelcomeScene";
    co_await engine::WaitSeconds(afterWelcome ? loadWatchdogDelayAfterWelcome : loadWatchdogDelay);
    // The areas may still wait for the task's background picture (at most backgroundWaitLimit):
    // a slow download is not a failed task.
    while (isAreasLoading && !loaded)
        co_await engine::NextFrame();
    // The handle is emptied before Quit, because Quit stops all routines of the screen, this one
    // among them.
    CheckForTaskSetCo = {};
    if (!loaded) Quit();
}

void TaskScript::StopCheckForTaskSetCo()
{
    CheckForTaskSetCo.Stop();
    CheckForTaskSetCo = {};
}

// Binds the screen to the task of its parent object and returns it, or quits and returns null when
// the parent is missing or holds no task. Callers have to check for null before going on to
// SetTask. The screen must already hang under the task's object, which DeferCreationUntilUnderTask
// tests.
Task* TaskScript::InitCurrentTask()
{
    engine::Object* parent = GetObject().Parent();
    const ::pelluvia::CurrentTask* holder =
        parent ? parent->GetComponent<::pelluvia::CurrentTask>() : nullptr;
    if (!holder || !holder->task)
    {
        Dbg::LogWarning("No current task found.");
        // currentTask is still unset at this point, so Quit falls back on the lesson's current
        // task for its id and its event.
        Quit();
        return nullptr;
    }
    currentTask = holder->task;
    // Start mark for timeOnInit, which SetTask computes as the difference to its own end and sends
    // with the taskStart event.
    currentTask->initBeginTime = RealTime();
    currentTaskObj = parent;
    currentTaskBehaviour = parent->GetComponent<TaskBehaviour>();
    // Null when the task has no stored result. Most later code treats that like a fresh task with
    // status Opened.
    result = LessonResult::GetTaskResult(currentTask);

    currentTask->SetVisibilityAnswerItems();
    InitTaskHints();
    // Needs currentTask to be bound already: whether the counters hide fully depends on the task's
    // hidden answer items and on its lesson being a system one.
    SetScorePanels(false);
    // CreateTaskAreas passes this strip to the layout, so the task has to be bound before its
    // areas are built; otherwise they would be laid out without room for the answer stars.
    if (newDoneButtonStyle) answerAreaHeight = 1.3f * PelluviaController::padding;
    return currentTask;
}

// Sets up the diamond and star counters for this task. The forced hiding has an effect just in the
// new style and with a bound task; the older style returns before reaching it.
void TaskScript::SetScorePanels(bool isForceHide)
{
    const int mode =
        PelluviaController::IsMovieMode ? ScorePanel::NEVER_VISIBLE : ScorePanel::VISIBLE_ON_NEW_SCORE;
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    StarScorePanel* stars = StarScorePanel::Instance();
    // Both counters are needed: when either is missing, neither is changed.
    if (!diamonds || !stars) return;
    diamonds->SetVisibilityMode(mode);
    stars->SetVisibilityMode(mode);
    if (!PelluviaController::IsMovieMode && !IsSystemLesson())
    {
        diamonds->SetBarShownPosition(PelluviaController::ScreenHeight / 2);
        stars->SetBarShownPosition(PelluviaController::ScreenHeight / 2);
    }
    if (!newDoneButtonStyle)
    {
        // The classic counters go at once, as the bar does below, unless still counting.
        if (PelluviaController::IsMovieMode || IsSystemLesson()) return;
        for (ScorePanel* panel : {static_cast<ScorePanel*>(diamonds), static_cast<ScorePanel*>(stars)})
            if (panel->ScoreShownInScorePanel() == panel->ActualScore()) panel->ForceHidePanel();
        return;
    }
    // Half hidden, the bar's lower half stays on screen: a tap on it brings the counters back.
    stars->SetFullHiddenMode(IsSystemLesson() ||
                             (currentTask && (isForceHide || currentTask->isAnswerItemsHidden)));
    stars->SetBgFill(currentTask && !currentTask->isAnswerItemsHidden);
    stars->ForceHidePanel();
}

// The second step after InitCurrentTask: applies the stored result and prepares the answer row,
// Bible panel and music. Without a bound task it returns early and leaves isTaskSet false, so
// RunTaskSafeIe gives up at its limit and the watchdog ends the screen.
void TaskScript::SetTask()
{
    // The callback captures this screen, so BeforeDestroyTaskObj has to unsubscribe it before the
    // object goes.
    InputS::SubscribeOnInterruptEvent(*this, [this] { OnSimulationInterrupt(); });
    if (!PelluviaController::backgroundAudio) Dbg::LogWarning("####!=> backgroundAudio == null");
    if (!currentTask)
    {
        Dbg::LogWarning("####!=> CurrentTask == null");
        return;
    }
    auto lesson = currentTask->lesson.lock();
    if (!lesson) Dbg::LogWarning("####!=> CurrentTask.lesson == null");

    const TaskScreenEvents::Scene scene = AskScene();
    // The previous task's done check may still have encouragement or an answer speaking.
    // RunTaskSafeIe waits for both players to fall silent, so stopping them here lets the new task
    // start without that delay.
    if (scene.isCheckDone)
    {
        if (AudioControlBase* encourage = PelluviaController::voiceoOver4Encouragement.Get())
            encourage->StopAudio();
        if (AudioControlBase* answers = PelluviaController::voiceOver4Answers.Get()) answers->StopAudio();
        TaskScreenEvents::checkDoneClearRequested.Raise();
    }

    if (newDoneButtonStyle && !IsSystemLesson() &&
        !(PelluviaController::IsMovieMode && currentTask->isAnimatedStory))
        TaskScreenEvents::naviPanelShowRequested.Raise(0.0f);

    // Cleared first and set again below when the stored result is Done. SaveCurrentResult reads
    // the flag to keep a task Done once its stars are in the total, so a stale value from an
    // earlier visit would falsify the result.
    currentTask->isScoreAdded = false;
    if (result)
    {
        currStatus = currStatusFromResult = result->status();
        // Takes over the diamonds of earlier visits, since a saved result replaces the old one
        // with its full score. taskAdditionalScoreForGlobal is left alone here, because those
        // diamonds are already in the language total.
        taskAdditionalScore = result->a_score();
        if (currStatus == TaskResult::Status::Done)
        {
            // Marks the reward as already shown, as the stored result proves an earlier
            // completion.
            if (newDoneButtonStyle) isRewardWasShown = true;
            currentTask->isScoreAdded = true;
            Dbg::Log(" === SetTask() task.isScoreAdded = true", Dbg::Yellow, false);
        }
    }

    if (newDoneButtonStyle)
    {
        // Set before the event and before CreateAnswerItem, which both pass the minimum on to the
        // star displays.
        minAnswerCount = currentTask->minAnswerCount;
        TaskScreenEvents::doneButtonAnswersChanged.Raise(currentTask->AnswerStarsCount(), selectedAnswCount,
                                                         minAnswerCount, true);
        TaskScreenEvents::naviPanelHiddenHandlerRequested.Raise(*this);
    }
    // Comes before the Bible panel is added: it sets answerAreaSize, from which AddBibleHintPanel
    // takes its distance to the top edge.
    CreateAnswerItem();

    // The panel is a shared instance, so one left by the previous task is removed even when this
    // task gets none.
    BibleHintPanel::DestroyInstance();
    if (currentTask->isBibleHintPanel && !currentTask->forceDisableBiblePanel &&
        !PelluviaController::IsDisableBiblePanel)
        AddBibleHintPanel(false, false, false);

    SetBgMusic();

    if (!currentTask->voiceoverTsDatas.empty())
    {
        // The stamps belong to the task, not to the screen, so marks from an earlier playback
        // would otherwise still be there on a second visit.
        for (Task::VoiceoverData& stamp : currentTask->voiceoverTsDatas)
            stamp.curCharIdx = -1;
        // Just the default build flavour can have the animation switched off by the flag; in
        // another flavour the first half of the condition is already true.
        enableSpeakAnim =
            AppConfig::buildFlavor != AppConfig::Flavor{} || !Features::HasFlag("DisableSpeakAnim");
    }

    HideLoadingIndicator(false);
    // Ends the wait in RunTaskSafeIe and allows RunTask to mark the screen as loaded. It is set
    // after the stored status, answer row and panels are in place, because RunTask works with
    // them.
    isTaskSet = true;

    if (screenType == ScreenType::task && !IsSystemLesson() && Settings::AutoTest())
        TaskScreenEvents::autoTestTaskInit.Raise(*this);

    // Seconds of real time since InitCurrentTask bound the task, including any waits between the
    // two steps.
    currentTask->timeOnInit = RealTime() - currentTask->initBeginTime;

    AnalyticsClient::Properties properties{
        {"taskID", std::to_string(currentTask->taskId)},
        {"taskType", currentTask->type},
        {"lessonID", lesson ? std::to_string(lesson->number) : std::string("0")},
        {"language", lesson ? lesson->language : std::string()},
        {"taskStatus", std::string(TaskResult::StatusName(currStatus))},
        {"timeOnInit", engine::Culture::FormatFixedAsPrintf(currentTask->timeOnInit, 1)},
        {"teamTag", Lesson::catalogue.currentTag},
    };
    if (lesson && !lesson->GetMRIdString().empty())
        properties.emplace_back("mrLessonID", lesson->GetMRIdString());
    AppRoot::SendEvent("taskStart", std::move(properties));

    // A preview stands still from the start; otherwise hiding the indicator also lifts the pause.
    if (PreviewMode())
        SetPause(true);
    else
        HideLoadingIndicator(false);
}

// ---------------------------------------------------------------- running

void TaskScript::RunTaskSafe(bool isNavigationEnable)
{
    // Refused once the task is stopped or being left, and while an earlier request is still
    // waiting, so repeated calls do not queue up several runs.
    if (isStopped || isLeavingTask || RunTaskSafeCo.IsRunning()) return;
    RunTaskSafeCo = StartRoutine(RunTaskSafeIe(isNavigationEnable));
}

// Waits until the task is set and neither encouragement nor an answer is speaking, at most
// runTaskSafeLimit seconds of frame time. On timeout a task that is set runs anyway, over the
// sound; one that is not set is given up here and left to the watchdog.
engine::Routine TaskScript::RunTaskSafeIe(bool isNavigationEnable)
{
    float waited = 0.0f;
    while ((!isTaskSet || isEncouragePlaying() || isAnswerPlaying()) && waited < runTaskSafeLimit)
    {
        waited += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    // Emptied before RunTask, since this routine counts as finished from here on and RunTaskSafe
    // tests the handle.
    RunTaskSafeCo = {};
    if (waited >= runTaskSafeLimit && !isTaskSet)
    {
        AppRoot::HideLoadingIndicator();
        co_return;
    }
    RunTask(isNavigationEnable);
}

// Not a plain query: each call counts a run. The first call sets the count to 1 and returns false,
// so RunTask goes on; the second makes it 2, logs a warning and returns true, so RunTask leaves at
// once.
bool TaskScript::isTaskRun()
{
    if (runCount == 0)
    {
        runCount = 1;
        return false;
    }
    ++runCount;
    const auto lesson = currentTask ? currentTask->lesson.lock() : nullptr;
    Dbg::LogWarning("================== RunTask() " + (currentTask ? currentTask->type : std::string()) +
                    "   Count = " + std::to_string(runCount) +
                    "  TaskIndex = " + std::to_string(lesson ? lesson->currentTaskIdx : -1));
    if (Settings::DeveloperMode() && !Settings::AutoTest()) TaskScreenEvents::logConsoleRequested.Raise();
    return true;
}

// Starts the task for the child: compares the stored result with the task's present content, sets
// up the forward timer, hint and voice-over, and ends the watchdog. A changed task stops halfway
// with the replay dialog and gets none of the later steps.
void TaskScript::RunTask(bool isNavigationEnable)
{
    if (isStopped) return;
    // Keeps a second call from restarting timers and voice-over. Without a bound task the run is
    // not counted, and just the steps outside the task block below take place.
    if (currentTask && isTaskRun()) return;
    const TaskScreenEvents::Scene scene = AskScene();
    if (isNavigationEnable) TaskScreenEvents::naviBarVisibleRequested.Raise(true);

    bool mayShowStartHint = false;
    if (currentTask)
    {
        if (result)
        {
            currStatus = result->status();
            // An empty stored view or hash does not count as a change, so results that lack these
            // values raise no dialog on their account.
            const bool otherView =
                !result->taskViewType.empty() && result->taskViewType != currentTask->viewStr;
            const bool otherHash =
                !result->taskJsonHash.empty() && result->taskJsonHash != currentTask->jsonHash;
            // True when the task is newer than the result, or has no version while the result has
            // one. With a stored version 1.2, a task at 1.3 gives true, one at 1.2 gives false and
            // one without a version gives true.
            const bool olderVersion =
                result->taskVersion &&
                !(currentTask->version && currentTask->version->EqualsOrLessThan(*result->taskVersion));
            if (otherView || otherHash || olderVersion)
            {
                // The dialog may stay open longer than the watchdog's delay. Marking the task
                // loaded keeps the watchdog from quitting it while the child decides.
                if (isTaskSet)
                {
                    loaded = true;
                    StopCheckForTaskSetCo();
                }
                ShowReplayDialog();
                // Voice-over, one-time diamonds and the start hand are skipped. The run is already
                // counted, so a later RunTask on this screen does nothing; a replay goes through
                // the lesson player.
                return;
            }
            if (isNavigationEnable && scene.naviBarExists && scene.hasForwardTimer &&
                (currStatus != TaskResult::Status::Done || !newDoneButtonStyle))
                TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
            switch (currStatus)
            {
            case TaskResult::Status::FullyViewed:
                // Already viewed earlier: the forward timer is shown without a countdown.
                // forwardTimerRunning stays unset, so FinishForwardTimer can still finish the
                // display but does not count the task as viewed again.
                if (scene.hasForwardTimer)
                {
                    forwardTimerExists = true;
                    TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
                }
                break;
            case TaskResult::Status::Done:
                if (!isShowNaviPanelOnDone)
                    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
                else if (PelluviaController::IsMovieMode)
                {
                    // In movie mode no done panel opens; the forward button is shown finished and
                    // pulsing, and the pointer is sent to it after one second.
                    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
                    TaskScreenEvents::pointAtForwardRequested.Raise(1.0f, false);
                }
                else
                    ShowDonePanel();
                break;
            case TaskResult::Status::Opened:
                // A task opened before but not yet viewed counts down again from the start, like
                // one without a result below.
                if (scene.hasForwardTimer) StartForwardTimer(static_cast<float>(DELAY_TILL_FWD_SHORT));
                mayShowStartHint = true;
                break;
            }
        }
        else
        {
            if (isNavigationEnable && scene.naviBarExists)
                TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
            if (scene.hasForwardTimer) StartForwardTimer(static_cast<float>(DELAY_TILL_FWD_SHORT));
            mayShowStartHint = true;
        }

        // The setting can switch hints off but not on: a flag the screen set itself stays set.
        forceHintHide |= AppConfig::forceNotShowHintOnStart;
        // The hand demonstration goes first: the hint text appears at the start when no hand is
        // due, the view allows a hint and there is text to show. The automatic test gets none, as
        // it works with the hand.
        if (mayShowStartHint && !Settings::AutoTest() && !forceHintHide && !hintText.empty() &&
            !isNeedShowHandOrHintOnStart(false, false) && isNeedShowHandOrHintOnStart(true, true))
        {
            const float h = PelluviaController::ScreenHeight;
            const float p = PelluviaController::padding;
            // The panel slides from one padding below the screen to one padding above the
            // navigation bar. With a height of 1000, a padding of 10 and a bar of 80 that is from
            // y -510 to y -410. It waits 1 second before it appears and starts hiding 2.5 seconds
            // later.
            ShowHint({0, -h / 2 - p, 0}, {0, -h / 2 + PelluviaController::GetNaviBarHeight() + p, 0}, 1.0f,
                     2.5f, false);
        }

        // A run before SetTask has finished leaves the watchdog armed, so a screen that is not set
        // in time is still ended.
        if (isTaskSet)
        {
            loaded = true;
            StopCheckForTaskSetCo();
        }
        else
            HideLoadingIndicator(false);

        if (!forceHintHide)
            if (HintsPanelView* panel = HintsPanelView::Instance())
                panel->SubscribeOnChangeStatePanelEvent(*this, [this](DraggingHandler::StateOfShow state)
                                                        { OnChangeStateOfHintsPanel(state); });
        SaveLastTaskId();
    }

    const bool storedDone = result && result->status() == TaskResult::Status::Done;
    const bool isSlideshow = currentTask && currentTask->type == "slideshow";
    // A task stored as Done is not read out again, except a slideshow. An earlier voice routine is
    // stopped first, so two of them do not wait for the same player.
    if ((!result || !storedDone || isSlideshow) && !forceNotToPlayVoiceover)
    {
        playVoiceCoroutine.Stop();
        playVoiceCoroutine = StartRoutine(PlayTaskVoiceoverIe());
    }
    else if (autoShowBiblePanel && forceNotToPlayVoiceover)
        ShowBiblePanel(true);

    // Placed after the replay check, so a changed task does not pay out before it is played anew.
    // It copes with a missing task itself.
    GrantOneTimeDiamonds();
    RunAnimOnStart();
    if (PelluviaController::unloadUnusedAssetsNewMode()) PelluviaController::UnloadHomeBackground();
    // Back navigation is released as the last step, once the start of the task is through.
    BackController::isBackPrevent = false;
}

void TaskScript::ShowReplayDialog()
{
    DialogM::Show("warning", Localization::Translate("TaskHasChanged"),
                  Localization::Translate("DoYouWantToPlay"), {"Ok", Localization::Translate("Cancel")},
                  false);
    // Nobody presses a button in the automatic test, so the dialog is removed at once and answered
    // with button 0, the replay.
    if (Settings::AutoTest())
    {
        DialogM::DestroyInstance();
        ReplayDialogClick(0);
        return;
    }
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler([this](int btnId) { ReplayDialogClick(btnId); }));
}

// Button 0 replays the task, button 1 declines. Other button numbers do nothing but drop the
// subscription.
void TaskScript::ReplayDialogClick(int btnId)
{
    const auto lesson = currentTask ? currentTask->lesson.lock() : nullptr;
    const int i = lesson ? lesson->currentTaskIdx : 0;
    if (btnId == 0)
        TaskScreenEvents::goReplayTaskRequested.Raise(i);
    else if (btnId == 1)
    {
        // A declined replay keeps the old result, so leaving the task must not show stars as if
        // they were newly earned.
        bShowStarScoreOnExit = false;
        const int prev = AskScene().taskIdxPrev;
        const int count = lesson && lesson->tasks ? static_cast<int>(lesson->tasks->size()) : 0;
        // In a lesson of 5 tasks at index 3, coming from 2 leads forward and from 4 leads back. A
        // previous index of 5 or more means the result screen, one below 1 the lesson's
        // information. When the lesson is gone the count is 0, and each previous index from 1 up
        // leads to the results.
        if (prev < 1)
            TaskScreenEvents::showLessonInfoRequested.Raise();
        else if (prev >= count)
            TaskScreenEvents::showResultRequested.Raise();
        // The child keeps moving in the direction it came from.
        else if (prev < i)
            TaskScreenEvents::goForwardRequested.Raise(false);
        else
            TaskScreenEvents::goBackRequested.Raise();
    }
    DialogM::UnSubscribeToButtonClick();
}

// There is no opening animation here, so its end is reported at once and the hand and the pause
// menu follow within the same call.
void TaskScript::RunAnimOnStart()
{
    OnEndAnimOfStart();
}

void TaskScript::OnEndAnimOfStart()
{
    // The automatic test plays the task through by hand instead of giving the one demonstration a
    // child would see. A system lesson gets neither.
    if (currentTask && !IsSystemLesson())
    {
        if (Settings::AutoTest())
            StartAutoTestByHelper();
        else if (isNeedShowHandOrHintOnStart(false, true))
            ShowHelper(false);
    }
    // In the older style the pause menu also matters for the ending: WaitingToSetDonePanel opens
    // the done panel just when the menu exists and is closed.
    if (!newDoneButtonStyle && !IsSystemLesson())
    {
        const TaskScreenEvents::Scene scene = AskScene();
        if (!scene.pauseMenuExists && !Settings::HasFlag("DisablePauseMenu"))
            TaskScreenEvents::createPauseMenuRequested.Raise();
    }
}

// Starts or restarts the countdown. The event makes the bar show it, while the routine here
// decides when it is over. With viewedAtEnd a task that is still Opened becomes FullyViewed at the
// end.
void TaskScript::StartForwardTimer(float seconds, bool viewedAtEnd)
{
    forwardTimerCo.Stop();
    forwardTimerExists = true;
    forwardTimerRunning = true;
    forwardTimerPaused = false;
    TaskScreenEvents::forwardTimerChanged.Raise(seconds, false);
    forwardTimerCo = StartRoutine(ForwardTimerIe(seconds, viewedAtEnd));
}

// Counts frame time and leaves out frames in which the screen or the timer is paused: a countdown
// of 3 seconds with a pause of 5 in between ends after about 8.
engine::Routine TaskScript::ForwardTimerIe(float seconds, bool viewedAtEnd)
{
    float left = seconds;
    while (left > 0.0f)
    {
        co_await engine::NextFrame();
        if (!pause_ && !forwardTimerPaused) left -= GetWorld().GetTime().deltaTime;
    }
    forwardTimerRunning = false;
    // Flag and handle are cleared before the event goes out, so a subscriber that calls
    // FinishForwardTimer in response finds no running countdown.
    forwardTimerCo = {};
    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
    if (viewedAtEnd) SetViewed();
}

// Two countdowns have to stay in step: the flag holds the routine here, the event holds the one
// the bar draws.
void TaskScript::SetForwardTimerPaused(bool value)
{
    forwardTimerPaused = value;
    TaskScreenEvents::forwardTimerPauseRequested.Raise(value);
}

// Ends the countdown early, for example after an answer, and does nothing when this screen has no
// timer.
void TaskScript::FinishForwardTimer(bool withPulse)
{
    if (!forwardTimerExists) return;
    // Read before the flag is cleared below. A timer that was merely shown, or had already run
    // out, must not mark the task as viewed a second time.
    const bool wasCounting = forwardTimerRunning;
    forwardTimerCo.Stop();
    forwardTimerCo = {};
    forwardTimerRunning = false;
    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, withPulse);
    // A finished countdown has ended: the task counts as viewed, as when it runs out.
    if (wasCounting) SetViewed();
}

// Pauses or resumes the effects, the task's voice-over and the forward timer together. Code that
// waits on its own, such as ForwardIe, reads pause_ itself.
void TaskScript::SetPause(bool value)
{
    pause_ = value;
    DoPauseEffects(value);
    // A preview affects just its own effects; the voice player is shared and stays as it is.
    if (PreviewMode()) return;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
    {
        if (value && voice->audioSource() && voice->IsPlaying())
        {
            voice->PauseAudio(0.0f, nullptr);
            // Remembers that this pause silenced the voice, so resuming does not start a voice
            // that was paused from elsewhere or was not playing at all.
            isTaskVoiceoverPausing = true;
        }
        else if (!value && isTaskVoiceoverPausing && voice->IsPausing())
        {
            voice->UnPauseAudio();
            isTaskVoiceoverPausing = false;
        }
    }
    if (forwardTimerExists) SetForwardTimerPaused(value);
}

// Also sets the pause state: with false it resumes effects, voice and timer, so a call made merely
// to remove the indicator lifts a pause as well.
void TaskScript::HideLoadingIndicator(bool isPause)
{
    TaskScreenEvents::loadingIndicatorRequested.Raise(false);
    SetPause(isPause);
}

void TaskScript::ShowLoadingIndicator()
{
    TaskScreenEvents::loadingIndicatorRequested.Raise(true);
    SetPause(true);
}

// A preview is recognised by the parent object's name alone. Whoever builds one has to use exactly
// this name, or the screen touches shared sound and dialogs like a normal task.
bool TaskScript::PreviewMode() const
{
    const engine::Object* parent = GetObject().Parent();
    return parent && parent->Name() == "PreviewTask";
}

void TaskScript::SaveLastTaskId()
{
    // System lessons leave the last task unchanged, so the stored id still points to the task of a
    // normal lesson.
    if (IsSystemLesson()) return;
    const int id = currentTask ? currentTask->taskId : 0;
    Settings::SetLastTaskId(id);
    AppRoot::session.lastActiveTask = id;
    AppRoot::session.lastActiveTaskType = currentTask ? currentTask->type : std::string();
}

// Fades the shared background music in or out to suit the task. For a system lesson it stays as it
// was.
void TaskScript::SetBgMusic()
{
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    if (!currentTask || !music || !music->audioSource()) return;
    if (IsSystemLesson()) return;
    StreamingAudioSourceInterop& source = *music->audioSource();
    // Only the volume is faded to zero over half a second; nothing here stops the source, which is
    // why the other branch can simply raise the volume again.
    if (!currentTask->isAllowBgMusic)
    {
        if (music->IsPlaying()) source.DoFade(0.0f, 0.5f, nullptr);
        return;
    }
    // Starting from zero makes the music rise from silence even when the previous task left it at
    // full volume.
    source.SetVolume(0.0f);
    source.DoFade(music->musicVolume_, 0.5f, nullptr);
}

CheckBoxWithLabel* TaskScript::CreateBgMusicCheckBox(bool isMusicScene)
{
    const float p = PelluviaController::padding;
    CheckBoxWithLabel* box = CheckBoxWithLabel::CreateObj("CheckBoxWithLabel", &GetObject(),
                                                          {0.95f * PelluviaController::ScreenWidth, 45.0f},
                                                          Localization::Translate("PlaySelectedMusic"));
    if (!box) return nullptr;
    // The music scene places the box one and a half paddings lower: at a padding of 10, at y -315
    // instead of -300.
    box->GetObject().SetLocalPosition({0.0f, (isMusicScene ? -31.5f : -30.0f) * p, -10.0f * p});
    // Showing the stored value reports it to the handler, so the handler comes after.
    if (Settings::HasFlag(PelluviaController::ForceBgMusicFlag)) box->Check();
    // The flag name is handed over with the handler and comes back as its second argument, by
    // which OnToggleSomeCheckBox knows what to store.
    box->SubscribeToToggleCheck(&TaskScript::OnToggleSomeCheckBox,
                                std::string(PelluviaController::ForceBgMusicFlag));
    return box;
}

void TaskScript::OnToggleSomeCheckBox(bool isCheck, const std::string& flag)
{
    if (flag == PelluviaController::ForceBgMusicFlag) Settings::SetFlag(flag, isCheck);
}

void TaskScript::BeforeLeavingTask()
{
    // Blocks later RunTaskSafe calls. It does not end a wait that has already begun; StopTask does
    // that.
    isLeavingTask = true;
}

// Stops the screen for good: nothing here clears isStopped again, and RunTask and RunTaskSafe both
// refuse to work once it is set.
void TaskScript::StopTask()
{
    isStopped = true;
    StopAllRoutines();
    // Stopping the routines is not enough: the handles are emptied too, since code such as
    // RunTaskSafe and CheckDoneWithDelay decides by them whether something is still running.
    CheckForTaskSetCo = {};
    RunTaskSafeCo = {};
    forwardCoroutine = {};
    forwardTimerCo = {};
    checkDoneWithDelayCo = {};
    waitingCoroutine = {};
    ShowHintWithDelayCo = {};
    playVoiceCoroutine = {};
    CheckAnswerVoiceoverPlayCo = {};
    OnHandHelperAnimFinishCo = {};
    forwardTimerRunning = false;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
    if (AudioControlBase* answers = PelluviaController::voiceOver4Answers.Get()) answers->StopAudio();
    // The routine that would have cleared this flag has just been stopped, and the done panel
    // waits as long as the flag is set.
    isAnswerVoiceoverPlaying = false;
    if (isAutoTestingByHelper) EndAutoTestByHelper();
}

void TaskScript::BeforeDestroyTaskObj()
{
    // The reward's star flight lives on the transition overlay, which outlives this screen.
    DoStopEffects();
    // Everything below concerns shared things: the dialog, the voice player, the hand, the input
    // events. A preview must leave them to the real task.
    if (PreviewMode()) return;
    if (DialogM::isShown()) DialogM::DestroyInstance();
    forwardCoroutine.Stop();
    playVoiceCoroutine.Stop();
    // The end callback set in PlayTaskVoiceoverIe captures this screen, while the player goes on
    // living, so the callback has to go before the screen does.
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->UnsubscribeOnEndPlay();
    // The answer row hangs under the counters' top bar, not under this screen, and would stay
    // there after the screen is gone.
    if (newDoneButtonStyle)
        if (AnswerItems* row = answerItemsAreaScrt.Get()) TaskUtils::DestroyTrf(&row->GetObject());
    isTaskVoiceoverPausing = false;
    TaskScreenEvents::hintButtonPulseRequested.Raise(0.0f, 0);
    if (HintsPanelView::IsInstance()) HintsPanelView::Instance()->UnSubscribeOnChangeStatePanelEvent();
    // The hand is shared by all screens. The callback is dropped before the object is destroyed,
    // so the removal cannot start another test round on this screen.
    HandHelper::UnsubscribeOnAnimFinishEvent();
    HandHelper::DestroyGO();
    InputS::UnsubscribeOnInterruptEvent();
}

// Ends a task that could not be loaded: stores a result, stops the screen and shows the error
// dialog, whose button leads on in the lesson. It works without a bound task too, but then stores
// no result.
void TaskScript::Quit()
{
    // A second quit would show the dialog again, or quit the lesson's next task once this
    // screen's task is gone.
    if (hasQuit) return;
    // Set before anything else, because the steps below raise events whose subscribers might come
    // back here.
    hasQuit = true;
    // A screen that goes with its lesson (left while it was being built) shows no dialog.
    for (const engine::Object* at = &GetObject(); at; at = at->Parent())
        if (at->IsBeingDestroyed())
        {
            StopTask();
            return;
        }
    const bool autoTest = Settings::AutoTest();
    // A task that could not be loaded is not done: outside the automatic test it keeps the
    // stored status (Opened when there is none) and earns no stars, progress or achievements.
    if (!autoTest) currStatus = result ? result->status() : TaskResult::Status::Opened;
    SetResultStatus();
    // The automatic test saves the regular way, with the status reached. Otherwise
    // StoreUnloadedResult is used, which adds no stars and sets no achievements.
    if (currentTask)
    {
        auto quitResult = std::make_unique<TaskResult>(currentTask->taskId);
        if (autoTest)
            SaveCurrentResult(std::move(quitResult));
        else
            StoreUnloadedResult(std::move(quitResult));
    }

    // A screen that never bound its task (the error screen) quits the lesson's current task.
    const Task* quitting = currentTask ? currentTask : Task::CurrentTask();
    const int id = quitting ? quitting->taskId : 0;
    Dbg::Log(std::string("QUIT - set status='") + TaskResult::StatusName(currStatus) + "' for task Id='" +
             std::to_string(id) + "'");
    // Built while the task is still at hand; the screen lets go of it a few lines further down.
    const std::string lessonText = LessonLabel(quitting);
    if (quitting) TaskScreenEvents::taskQuit.Raise(*quitting);
    AppRoot::session.lastActiveLesson = 0;
    // Must come before the dialog: a voice or a waiting routine of the failed task would otherwise
    // go on behind it.
    StopTask();
    // From here on, late calls such as SaveCurrentResult find no task and return without writing a
    // second result.
    currentTask = nullptr;
    TaskScreenEvents::transitionScreenEndRequested.Raise();
    HideLoadingIndicator(false);
    DialogM::Show("warning", Localization::Translate("Oops"), Localization::Translate("SomethingWrong"),
                  {"OK"}, true);
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler([this](int btnId) { OnErrorDialogClick(btnId); }));
    Dbg::LogDevWarning("TaskScript loaded with errors!, taskId = " + std::to_string(id) +
                           " lessonId = " + lessonText,
                       "TaskScript error", "SomethingWrong", true);
}

// A reduced form of SaveCurrentResult for a task that did not load. Progress is stored as 0 and
// the stars are not reported to the total. It takes ownership of the new result, and nothing is
// stored without a lesson scene.
void TaskScript::StoreUnloadedResult(std::unique_ptr<TaskResult> quitResult)
{
    if (!AskScene().exists) return;
    // Diamonds earned before the failure still count. Setting the amount to zero afterwards keeps
    // a later save from adding them a second time.
    if (taskAdditionalScoreForGlobal != 0)
    {
        AddToLanguageDiamonds(taskAdditionalScoreForGlobal);
        taskAdditionalScoreForGlobal = 0;
    }
    quitResult->lesson = currentTask->lesson.lock();
    quitResult->SetAScore(taskAdditionalScore);
    quitResult->SetStatus(currStatus);
    quitResult->selectedAnswCount = selectedAnswCount;
    quitResult->taskProgressPc = 0;
    const TaskResult* stored = LessonResult::GetTaskResult(currentTask);
    quitResult->selectedThumbStarsCount = stored ? stored->selectedThumbStarsCount : 0;
    // The hash of the content the child last played is kept, so RunTask still notices on the next
    // visit that the task has changed.
    quitResult->taskJsonHash =
        stored && !stored->taskJsonHash.empty() ? stored->taskJsonHash : currentTask->jsonHash;
    LessonResult::AddTaskResult(currentTask, std::move(quitResult), true);
    // The new object now belongs to the store, so the pointer is fetched again instead of keeping
    // the one to the previous result.
    result = LessonResult::GetTaskResult(currentTask);
}

void TaskScript::OnErrorDialogClick(int)
{
    const bool system = IsSystemLesson();
    DialogM::UnSubscribeToButtonClick();
    if (system)
        TaskScreenEvents::goHomeRequested.Raise();
    else
        TaskScreenEvents::goForwardRequested.Raise(false);
}

// ---------------------------------------------------------------- answers and done state

void TaskScript::SetSelectedAnswCount(int value)
{
    // A coefficient that is zero or negative, or a missing task, counts as 1, which also rules out
    // a division by zero below.
    const float coef =
        currentTask && currentTask->AnswCountCoef() > 0.0f ? currentTask->AnswCountCoef() : 1.0f;
    // Turns answers into stars, rounded up and capped at the task's stars. With a coefficient of
    // 1.5, 4 answers give 2.67 and so 3 stars; a task with 2 stars shows 2.
    int stars = static_cast<int>(std::ceil(static_cast<float>(value) / coef));
    if (currentTask) stars = std::min(stars, currentTask->AnswerStarsCount());
    selectedAnswCount = stars;
}

// Lifts the status from Opened and changes nothing else, so a timer that runs out after the task
// is finished cannot take back Done.
void TaskScript::SetViewed()
{
    if (currStatus == TaskResult::Status::Opened) currStatus = TaskResult::Status::FullyViewed;
}

void TaskScript::SetResultStatus()
{
    if (newDoneButtonStyle) currStatusFromResult = currStatus;
}

void TaskScript::NotifyOnNewAnswerGiven(bool isAllAnswerFinish, bool isResultLoading)
{
    // Comes first, as it updates the status and the done panel's wait, on which the test steps
    // below build.
    SetCorrectState(isAllAnswerFinish, isResultLoading);
    if (!isAutoTestingByHelper) return;
    if (HandHelper::IsInAutoTest())
    {
        if (isAllAnswerFinish)
        {
            HandHelper::SetSpeedUpInTest(false);
            if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
            OnHandHelperAnimFinishCo.Stop();
            // All answers are given: the hand is stopped and its pending next round cancelled, or
            // ShowHelper would set it going again on a finished task.
            StartRoutine(EndAutoTestIe());
        }
        else
            isAnswerGiven = true;
    }
    else
    {
        // The hand is no longer in test mode, so this screen leaves the test as well and later
        // answers take the normal path.
        HandHelper::SetSpeedUpInTest(false);
        isAutoTestingByHelper = false;
    }
}

// Works out what an answer means for the status, the star displays, the check mark and the done
// panel. With isResultLoading the state comes from a stored result: forward timer, result voice
// and, in the older style, the done panel are then left out.
void TaskScript::SetCorrectState(bool isAllAnswerFinish, bool isResultLoading)
{
    const bool starsCorrect = currentTask && currentTask->isDoneButtonStarsAlwaysCorrect;
    if (AnswerItems* row = answerItemsAreaScrt.Get())
        row->SetAnswerSelected(selectedAnswCount, minAnswerCount,
                               isResultLoading ? isCorrectAllAnswers : starsCorrect);
    isCorrectAllAnswers = isAllAnswerFinish;
    if (currentTask) currentTask->isAllCorrect = isAllAnswerFinish;

    if (newDoneButtonStyle && !isResultLoading && currentTask && currentTask->isShowCheckMarkButton)
    {
        // The check mark appears from the minimum on and goes away again when answers are taken
        // back. With a minimum of 2, one star keeps the normal bar and two bring the check mark.
        if (selectedAnswCount < minAnswerCount)
            TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
        else
        {
            TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::CheckMark);
            if (AppConfig::additionalAttentionToCheckMark && AskScene().naviBarVisible)
                TaskScreenEvents::checkMarkAttentionRequested.Raise();
        }
        TaskScreenEvents::doneButtonAnswersChanged.Raise(currentTask->AnswerStarsCount(), selectedAnswCount,
                                                         minAnswerCount, starsCorrect);
    }

    if (isAllAnswerFinish)
    {
        HintsPanelView::DestroyInstance();
        StopHintHelper();
        // Read before the status turns to Done below, so the stars appear on leaving just when the
        // task is completed now, not when it was Done already, and just when it is worth at least
        // one point.
        if ((currStatus == TaskResult::Status::Opened || currStatus == TaskResult::Status::FullyViewed) &&
            GetTaskPoints() >= 1)
            bShowStarScoreOnExit = true;
        if (!isResultLoading) FinishForwardTimer(false);

        // Here the status is set at once. The new style leaves the panel to the lesson's done
        // check; the older style arrives here when the task was Done already or its panel is
        // suppressed, and plays the effects without a panel.
        if (newDoneButtonStyle || currStatus == TaskResult::Status::Done || forceHideDonePanelForOldNav)
        {
            currStatus = TaskResult::Status::Done;
            if (!newDoneButtonStyle)
            {
                currStatusFromResult = TaskResult::Status::Done;
                DoEffectsOnDoneTask(isResultLoading);
            }
            else if (isResultLoading)
                DoEffectsOnDoneTask(true);
            else if (starsCorrect && currentTask && !currentTask->isShowCheckMarkButton &&
                     !AskScene().donePanelShown)
                CheckDoneWithDelay(false, false, false);
            else if (currentTask && currentTask->answType != Task::AnswType::MultiAnyCorrect)
                CheckDoneWithDelay(false, false, true);
            else
                DoEffectsOnDoneTask(false);
        }
        else
        {
            // An earlier answer may still have a wait pending that would show or hide the panel;
            // it is cancelled so that the latest answer decides.
            CancelWaitingToSetHintsPanelDoneDelayed();
            // With the delay the status is not set here: WaitingToSetDonePanel sets it as its
            // first step. The test runs without the extra 1.5 seconds.
            float delay = 0.0f;
            if (showDonePanelDelayedForOldNav)
                delay = 1.5f;
            else
                currStatus = currStatusFromResult = TaskResult::Status::Done;
            if (isResultLoading) return;
            waitingCoroutine =
                StartRoutine(WaitingToSetDonePanel(true, isAutoTestingByHelper ? 0.0f : delay));
        }
    }
    else
    {
        // A partial answer finishes the countdown too, so the child can move on without having
        // solved the task.
        if (!isResultLoading) FinishForwardTimer(false);
        // Also lowers a task that was Done. SaveCurrentResult still stores Done when the stars are
        // already in the total, so the score and the result do not drift apart.
        currStatus = TaskResult::Status::FullyViewed;
        bShowStarScoreOnExit = false;
        if (newDoneButtonStyle)
            StopCheckDoneWithDelayCo();
        else
        {
            // The answers are no longer complete, so a panel that is waiting to open must not open
            // any more, and one that is showing is hidden.
            CancelWaitingToSetHintsPanelDoneDelayed();
            waitingCoroutine = StartRoutine(WaitingToSetDonePanel(false, 0.0f));
        }
    }
}

void TaskScript::DoEffectsOnDoneTask(bool isResultLoading)
{
    // The result voice is for a task finished just now, not for one opened again.
    // playVoiceover4Answer sets its playing flag at once, so the done check started around it
    // waits until the voice is over.
    if (!isResultLoading && currentTask && !currentTask->resultVoiceOverPath.empty())
        playVoiceover4Answer(currentTask->resultVoiceOverPath);
}

void TaskScript::CheckDoneWithDelay(bool isResultLoading, bool isClickBtn, bool isDoneAfterDelay)
{
    // A click replaces a waiting check and so gets its own short delay. A request without a click
    // is dropped while one is running, so that several answers in a row lead to one check.
    if (isClickBtn)
        StopCheckDoneWithDelayCo();
    else if (checkDoneWithDelayCo.IsRunning())
        return;
    checkDoneWithDelayCo = StartRoutine(CheckDoneWithDelayIe(isResultLoading, isClickBtn, isDoneAfterDelay));
}

void TaskScript::StopCheckDoneWithDelayCo()
{
    checkDoneWithDelayCo.Stop();
    checkDoneWithDelayCo = {};
}

// Waits, plays the result effects, lets the answer voice and animation finish, and then asks the
// lesson player for the done check.
engine::Routine TaskScript::CheckDoneWithDelayIe(bool isResultLoading, bool isClickBtn, bool isDoneAfterDelay)
{
    if (!currentTask)
    {
        checkDoneWithDelayCo = {};
        co_return;
    }
    // The first matching case decides: loading 0.5 seconds, then a click, then 3 seconds for a
    // check that depends on the answers staying complete, then the task's own delay if positive,
    // and otherwise the default.
    float wait = donePanelShowDelayDef;
    if (isResultLoading)
        wait = 0.5f;
    else if (isClickBtn)
        wait = donePanelShowShortDelay;
    else if (isDoneAfterDelay)
        wait = 3.0f;
    else if (currentTask->donePanelShowDelay > 0.0f)
        wait = currentTask->donePanelShowDelay;
    co_await engine::WaitSeconds(wait);

    // Goes before the loop below because it may start the result voice, which the loop then waits
    // for.
    if (currStatus == TaskResult::Status::Done) DoEffectsOnDoneTask(isResultLoading);
    // The frame limit keeps a flag that is not cleared, such as that of a stuck animation, from
    // blocking the end of the task.
    for (int frame = 0;
         frame < answerWaitFrameLimit && (isAnswerVoiceoverPlaying || isAnswerAnimationPlaying); ++frame)
        co_await engine::NextFrame();
    // The child changed an answer during the wait and the task is no longer Done, so the delayed
    // check is dropped.
    if (currStatus != TaskResult::Status::Done && isDoneAfterDelay)
    {
        checkDoneWithDelayCo = {};
        co_return;
    }
    TaskScreenEvents::checkDoneRequested.Raise(isResultLoading, *this);
    // The routine counts as running for two more seconds, during which CheckDoneWithDelay turns
    // away further requests that are not clicks.
    if (!isResultLoading) co_await engine::WaitSeconds(2.0f);
    checkDoneWithDelayCo = {};
}

void TaskScript::CancelWaitingToSetHintsPanelDoneDelayed()
{
    // The star flight is stopped along with the wait, as both belong to a completion that is being
    // replaced or taken back.
    DoStopEffects();
    waitingCoroutine.Stop();
    waitingCoroutine = {};
}

// The older style's way to the done panel: with true it marks the task Done, starts the stars and
// opens the panel after the delay; with false it hides the panel.
engine::Routine TaskScript::WaitingToSetDonePanel(bool value, float delay)
{
    if (value)
    {
        currStatus = currStatusFromResult = TaskResult::Status::Done;
        if (isShowFinishEffect) EffectStarsFly(&GetObject());
        HintsPanelView::DestroyInstance();
        co_await engine::NextFrame();
        const TaskScreenEvents::Scene scene = AskScene();
        // Without a pause menu, or with it open, no panel follows; the task still stays Done, as
        // the status was set above.
        if (scene.pauseMenuExists && !scene.pauseMenuOpen)
        {
            if (PelluviaController::IsMovieMode)
            {
                if (delay > 0.0f) co_await engine::WaitSeconds(delay);
                TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
                TaskScreenEvents::pointAtForwardRequested.Raise(1.0f, false);
            }
            else if (isShowNaviPanelOnDone)
            {
                // The result voice and the answer animation finish first, within the frame limit;
                // the requested delay is added after them.
                for (int frame = 0;
                     frame < answerWaitFrameLimit && (isAnswerVoiceoverPlaying || isAnswerAnimationPlaying);
                     ++frame)
                    co_await engine::NextFrame();
                if (delay > 0.0f) co_await engine::WaitSeconds(delay);
                ShowDonePanel();
            }
        }
    }
    else
    {
        // The flag decides whether the panel is destroyed after hiding: in the older style it is,
        // in the new style it stays for later use.
        TaskScreenEvents::donePanelHideRequested.Raise(0.1f, !newDoneButtonStyle);
    }
    waitingCoroutine = {};
}

void TaskScript::ShowDonePanel(bool isShowStarAnim, bool isFail, bool isShowReward, bool isGirlSpine)
{
    TaskScreenEvents::DonePanelRequest request;
    // Star animation and reward exist in the new style alone; in the older one the caller's wish
    // is ignored.
    request.isShowStarAnim = newDoneButtonStyle && isShowStarAnim;
    request.isFail = isFail;
    request.isShowReward = newDoneButtonStyle && isShowReward;
    request.isGirlSpine = isGirlSpine;
    TaskScreenEvents::donePanelShowRequested.Raise(*this, request);
    if (BibleHintPanel* bible = BibleHintPanel::IsInstance() ? BibleHintPanel::Instance() : nullptr)
        bible->HidePanel(0.5f);
    // The button pulses after a success but not after a failure. A countdown still running is
    // ended, which counts the task as viewed.
    FinishForwardTimer(!isFail);
    // A hint left open would lie over the panel, so it is hidden along with the Bible panel above.
    if (MessageBox* box = taskMessageBox.Get())
        if (box->IsShown()) box->HideInstance();
}

void TaskScript::StopShowDonePanel()
{
    // In the new style the panel belongs to the lesson's done check and is not withdrawn from
    // here.
    if (newDoneButtonStyle) return;
    CancelWaitingToSetHintsPanelDoneDelayed();
    TaskScreenEvents::donePanelHideRequested.Raise(0.0f, true);
}

void TaskScript::OnDonePanelShown()
{
    // The count is shared by all tasks, so the pointer comes quickly at first and later holds
    // back: 1 second the first time, 4 the second, 9 from the third on. The test uses 0.5 seconds
    // and movie mode none, but both add to the count.
    const int shown = ++PelluviaController::handShownOnDoneCount;
    float delay = 9.0f;
    if (Settings::AutoTest())
        delay = 0.5f;
    else if (PelluviaController::IsMovieMode)
        delay = 0.0f;
    else if (shown == 1)
        delay = 1.0f;
    else if (shown == 2)
        delay = 4.0f;
    TaskScreenEvents::pointAtForwardRequested.Raise(delay, false);
    TaskScreenEvents::doneBarHideRequested.Raise();
}

void TaskScript::OnNaviPanelHidden()
{
    const TaskScreenEvents::Scene scene = AskScene();
    // With the pull-down panel out of the way, a finished task gets its done panel, unless it is
    // showing already or the task declines it.
    if (currStatus == TaskResult::Status::Done && !scene.donePanelShown && currentTask &&
        !currentTask->notShowDonePanelIfDone)
        ShowDonePanel();
    if (currentTask && currentTask->hidenBiblePanelIcon && BibleHintPanel::IsInstance())
    {
        BibleHintPanel* bible = BibleHintPanel::Instance();
        bible->EnableBibleIcon(false);
        if (!bible->IsHidden()) bible->HidePanel(0.2f);
    }
}

void TaskScript::OnChangeStateOfDoneButton(DraggingHandler::StateOfShow state)
{
    if (state == DraggingHandler::StateOfShow::Showing || state == DraggingHandler::StateOfShow::Shown)
    {
        StopHintHelper();
        // isDoneButtonShown still holds the old state here, so the stars are sent once when the
        // button begins to appear and not again while it stays.
        if (state == DraggingHandler::StateOfShow::Showing && !isDoneButtonShown && currentTask)
            TaskScreenEvents::doneButtonAnswersChanged.Raise(currentTask->AnswerStarsCount(),
                                                             selectedAnswCount, minAnswerCount, true);
        // While this is set, UpdateHelper does not run the idle timers: no hand and no pulsing
        // hint button next to the done button.
        isDoneButtonShown = true;
    }
    else
        isDoneButtonShown = false;
}

void TaskScript::OnDoneButtonEvent(bool isDone)
{
    // The click is handled first, so that the stars sent afterwards reflect what it changed in the
    // answers.
    OnDoneButtonClick(isDone);
    if (currentTask)
        TaskScreenEvents::doneButtonAnswersChanged.Raise(
            currentTask->AnswerStarsCount(), selectedAnswCount, minAnswerCount,
            isCorrectAllAnswers || currentTask->isDoneButtonStarsAlwaysCorrect);
}

// Plans the automatic move to the next task. It needs a finished task and either the task's own
// setting or the app-wide one.
void TaskScript::TryForwardNextTask()
{
    if (!currentTask || !(currentTask->isAllCorrect || currStatus == TaskResult::Status::Done)) return;
    const TaskScreenEvents::Scene scene = AskScene();
    const auto lesson = currentTask->lesson.lock();
    // A child who came from the result screen returns there once the whole lesson is done;
    // otherwise the way leads to the next task.
    const bool toResults = scene.isPrevResultScene && lesson && LessonResult::IsDoneOrEmpty(lesson->number);
    if (currentTask->AutoForwardWhenDone)
    {
        // A delay set beforehand is kept. At 0 the task's own delay is taken, or 2 seconds if it
        // has none. The app-wide setting below uses a fixed 7 seconds.
        if (forwardEffectDelay == 0.0f)
            forwardEffectDelay = currentTask->autoForwardDelay > 0.0f ? currentTask->autoForwardDelay : 2.0f;
    }
    else if (AppConfig::isForceAutoForwardWhenDone)
        forwardEffectDelay = 7.0f;
    else
        return;
    forwardCoroutine.Stop();
    forwardCoroutine = StartRoutine(ForwardIe(toResults));
}

engine::Routine TaskScript::ForwardIe(bool toResults)
{
    co_await engine::WaitSeconds(forwardEffectDelay);
    // The wait above does not look at pause_; a pause still on when the delay is over holds the
    // move back until it is lifted.
    while (pause_)
        co_await engine::NextFrame();
    // Emptied before the request goes out, as the request leads away from this screen and
    // StopForwardNextTask then finds nothing to stop.
    forwardCoroutine = {};
    if (toResults)
        TaskScreenEvents::goToResultsRequested.Raise();
    else
        TaskScreenEvents::goForwardRequested.Raise(false);
}

void TaskScript::StopForwardNextTask()
{
    forwardCoroutine.Stop();
    forwardCoroutine = {};
}

void TaskScript::EffectStarsFly(engine::Object* parentTransf)
{
    // Removes a flight still under way, so there is one star effect at a time and the two handles
    // describe it unambiguously.
    DoStopEffects();
    EffectTaskCoroutine = StartRoutine(EffectStarsFlyCo(parentTransf));
}

// Takes a handle instead of a pointer, because the parent may go while the routine is alive. If it
// is gone, the stars are hung under the app's root object.
engine::Routine TaskScript::EffectStarsFlyCo(engine::Handle<engine::Object> parentTransf)
{
    engine::Object* parent = parentTransf.Get();
    if (!parent)
        if (AppRoot* root = PelluviaController::mainScript.Get()) parent = &root->GetObject();
    CustomParticles* particles = CustomParticles::CreateInstance(parent, "Textures/star");
    if (!particles) co_return;
    customParticles = particles;
    oStarsEffect = &particles->GetObject();
    particles->PresetFlyingStars();
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayNewAudioOnce(sounds->lessonFinished);
    co_await engine::WaitSeconds(0.05f);
    // The effect may have been removed during the short wait, so the handle is asked again before
    // anything is moved.
    CustomParticles* flying = customParticles.Get();
    if (!flying) co_return;
    engine::Object& effect = flying->GetObject();
    // The flight starts 50 units left of the screen and ends half a screen beyond the right edge:
    // at a width of 1000 from x -550 to x 1000 in 2.5 seconds. The effect is removed after 3, when
    // the flight is over.
    effect.SetPosition({-PelluviaController::ScreenWidth * 0.5f - 50.0f, 0.0f, -450.0f});
    flying->Play();
    GetWorld().GetOrAddSystem<engine::TweenManager>().Move(
        effect, {PelluviaController::ScreenWidth, 0.0f, -450.0f}, 2.5f);
    // The 3 s run on while the effect is paused.
    for (float elapsed = 0.0f; elapsed < 3.0f; elapsed += GetWorld().GetTime().deltaTime)
        co_await engine::NextFrame();
    if (engine::Object* done = oStarsEffect.Get())
    {
        if (CustomParticles* stars = customParticles.Get()) stars->Stop();
        GetWorld().DestroyImmediate(*done);
    }
}

engine::Object* TaskScript::StarsEffectObject() const
{
    return oStarsEffect.Get();
}

void TaskScript::DoPauseEffects(bool value)
{
    // Called on each SetPause, mostly without an effect on screen; then there is nothing to do.
    engine::Object* effect = oStarsEffect.Get();
    if (!effect) return;
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    CustomParticles* stars = customParticles.Get();
    if (value)
    {
        if (stars) stars->Stop();
        // Stopping the particles does not hold the movement, so the tween is paused separately and
        // goes on from the same place later.
        tweens.Pause(*effect);
    }
    else
    {
        if (stars) stars->Play();
        tweens.Play(*effect);
    }
}

void TaskScript::DoStopEffects()
{
    EffectTaskCoroutine.Stop();
    EffectTaskCoroutine = {};
    if (engine::Object* effect = oStarsEffect.Get())
    {
        // The tween is ended before its object is destroyed, so it does not go on driving an
        // object that is about to disappear.
        GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*effect);
        GetWorld().Destroy(*effect);
    }
    // Both handles are emptied, so calling this again, as the cancel and destroy paths do, has no
    // further effect.
    oStarsEffect.Reset();
    customParticles.Reset();
}

void TaskScript::OnTaskFinishEffect(bool value)
{
    // Without a reward panel there is nothing to wait for after the effect, so the move to the
    // next task is planned right away.
    if (value && currentTask && currentTask->notShowRewardPanel) TryForwardNextTask();
}

void TaskScript::CreateAnswerItem()
{
    // These tasks get no answer row. answerAreaSize then stays as it was, and AddBibleHintPanel
    // treats a height of 0 as no row being there.
    if (!PelluviaController::IsNewNavi || IsSystemLesson() || !currentTask || currentTask->isAnimatedStory)
        return;
    answerAreaSize = {0.98f * PelluviaController::ScreenWidth, 0.03f * PelluviaController::ScreenHeight};
    // The row exists already, so it is brought up to date once; wasSelectAnswerItemPoints keeps
    // later calls from overwriting what the answers have shown since.
    if (AnswerItems* row = answerItemsAreaScrt.Get())
    {
        if (wasSelectAnswerItemPoints) return;
        row->SetAnswerSelected(selectedAnswCount, minAnswerCount,
                               currentTask->isDoneButtonStarsAlwaysCorrect ||
                                   currStatus == TaskResult::Status::Done);
        wasSelectAnswerItemPoints = true;
        return;
    }
    // The row rides in the counters' top bar; without the bar it has no place on the screen.
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    if (!bar) return;
    AnswerItems* row = AnswerItems::CreateNewObj(
        bar, answerAreaSize, {0.0f, answerAreaSize.y - 0.7f * PelluviaController::padding, -1.0f}, true,
        screenType != ScreenType::task);
    if (!row) return;
    answerItemsAreaScrt = row;
    minAnswerCount = currentTask->minAnswerCount;
    row->SetAnswerCount(currentTask->answerStarsCount, minAnswerCount, currentTask->isAnswerItemsHidden);
    row->SetAnswerSelected(selectedAnswCount, minAnswerCount, true);
    wasSelectAnswerItemPoints = true;
    SetProgressOnStart();
}

void TaskScript::SetProgressOnStart()
{
    if (!AskScene().exists) return;
    ProgressIndicator* progress = ScorePanel::shared.lessonProgressInd.Get();
    if (!progress) return;
    TaskScreenEvents::StarredTasks starred;
    TaskScreenEvents::starredTasksAsked.Raise(starred);
    // The lesson progress has one part per starred task, and the finished ones are filled: 5
    // starred tasks with 2 done show 2 of 5 parts.
    progress->SetSetPartsCount(starred.count);
    progress->SetProgressInPart(starred.done, true);
}

void TaskScript::RefreshAnwrItemsSelected(bool isDone)
{
    // A task without stars shows none selected, whatever its stored result says.
    itemSelectedCount =
        result && currentTask && currentTask->AnswerStarsCount() > 0 ? result->selectedThumbStarsCount : 0;
    // Skips the redraw while the count is unchanged. A finished task is drawn regardless, as its
    // look changes even with the same number.
    if (itemSelectedCount == itemSelectedCountPrev && !isDone) return;
    itemSelectedCountPrev = itemSelectedCount;
    if (AnswerItems* row = answerItemsAreaScrt.Get())
        row->SetAnswerSelected(itemSelectedCount, currentTask ? currentTask->minAnswerCount : -1, isDone);
}

void TaskScript::SetAnswerCorrect(int correctAnswerCount)
{
    if (AnswerItems* row = answerItemsAreaScrt.Get()) row->SetAnswerSelected(correctAnswerCount, -1, true);
}

// ---------------------------------------------------------------- result, stars and diamonds

int TaskScript::GetTaskPoints() const
{
    return currentTask ? currentTask->points : 0;
}

// Two sums are kept: the first is the task's whole score and goes into its result, the second is
// the part the language total has not received yet. With 5 stored and 3 new diamonds the result
// says 8 and the total grows by 3.
void TaskScript::AddTaskAdditionalScore(int value)
{
    taskAdditionalScore += value;
    taskAdditionalScoreForGlobal += value;
}

// Writes the state of the task into a new result and hands it to the store. Without a result
// object, a lesson scene or a task nothing happens, not even the crediting of diamonds.
void TaskScript::SaveCurrentResult(std::unique_ptr<TaskResult> newResult)
{
    if (!newResult || !AskScene().exists || !currentTask) return;
    const auto lesson = currentTask->lesson.lock();
    // Once the task's stars are in the total its result stays Done (only a replay takes them
    // off): a lower status reported later, as by a check that ends while the task is being
    // left or a tap on a done picture, would leave stars in the total that the result lacks,
    // and the next Done would add them again.
    const bool starsInTotal = currentTask->isScoreAdded && currentTask->points > 0;
    const bool done = currStatus == TaskResult::Status::Done || starsInTotal;
    if (done) TaskScreenEvents::saveTaskScoreToTotalRequested.Raise(*currentTask);
    if (taskAdditionalScoreForGlobal != 0)
    {
        const int total = Scores::TotalAdditionalScores();
        Dbg::Log(" === SaveCurrentResult()  totalAdditionalScore + TaskAdditionalScoreForGlobal = " +
                     std::to_string(total) + " + " + std::to_string(taskAdditionalScoreForGlobal) + " = " +
                     std::to_string(total + taskAdditionalScoreForGlobal),
                 Dbg::Cyan, false);
        AddToLanguageDiamonds(taskAdditionalScoreForGlobal);
        // Credited once: this method may run several times for a visit, and each run must add just
        // what was earned since the last.
        taskAdditionalScoreForGlobal = 0;
    }
    newResult->lesson = lesson;
    newResult->SetAScore(taskAdditionalScore);
    newResult->SetStatus(done ? TaskResult::Status::Done : currStatus);
    newResult->selectedAnswCount = selectedAnswCount;
    const int stars = currentTask->AnswerStarsCount();
    // The progress is cut to whole percent and capped at 100: 2 of 3 stars give 66. A task without
    // stars has 100 when done and 0 otherwise, which also avoids dividing by zero.
    if (stars >= 1)
        newResult->taskProgressPc = std::min(100, static_cast<int>(static_cast<float>(selectedAnswCount) /
                                                                   static_cast<float>(stars) * 100.0f));
    else
        newResult->taskProgressPc = done ? 100 : 0;
    // Read before AddTaskResult below, since the values taken over belong to the result that the
    // new one replaces.
    const TaskResult* stored = LessonResult::GetTaskResult(currentTask);
    if (stored)
    {
        newResult->selectedThumbStarsCount = stored->selectedThumbStarsCount;
        // The hash of the first stored content wins over the task's present one. RunTask compares
        // exactly this value to find out whether the task has changed since it was played.
        if (!stored->taskJsonHash.empty()) newResult->taskJsonHash = stored->taskJsonHash;
    }
    if (!stored || stored->taskJsonHash.empty()) newResult->taskJsonHash = currentTask->jsonHash;
    LessonResult::AddTaskResult(currentTask, std::move(newResult), false);
    // The store owns the new result now, so the member is pointed at the stored object.
    result = LessonResult::GetTaskResult(currentTask);
    if (done) PlayGamesScript::SetAchivements();
}

// Compares whole entries of a list such as "12;7;". The search for 7 reads "12", moves on behind
// the separator and finds "7". The search for 2 fails, although a plain text search would find it
// inside 12.
bool TaskScript::IsDiamondGranted(std::string_view grantedIds, int taskId)
{
    const std::string id = std::to_string(taskId);
    std::size_t start = 0;
    while (start < grantedIds.size())
    {
        std::size_t end = grantedIds.find(';', start);
        if (end == std::string_view::npos) end = grantedIds.size();
        if (grantedIds.substr(start, end - start) == id) return true;
        start = end + 1;
    }
    return false;
}

void TaskScript::GrantOneTimeDiamonds()
{
    if (!currentTask || currentTask->additionalPoints <= 0) return;
    const std::string granted = Settings::TasksDimondShown();
    if (IsDiamondGranted(granted, currentTask->taskId)) return;
    // The grant is recorded before it is paid, so a break between the two steps cannot lead to a
    // second payment. Each id is followed by a separator, as IsDiamondGranted expects.
    Settings::SetTasksDimondShown(granted + std::to_string(currentTask->taskId) + ";");
    const int points = currentTask->additionalPoints;
    // The grant reaches the language total at once, so a kill before leaving cannot lose it;
    // the task still shows it as its own diamonds.
    taskAdditionalScore += points;
    // taskAdditionalScoreForGlobal is left out on purpose of the bookkeeping: the total has the
    // points already, and the next save would add them again.
    AddToLanguageDiamonds(points);
    StartRoutine(AddAdditionalPointsScoreIe(points, true));
}

void TaskScript::AddAdditionalPointsScore(int score, bool isAnimEffect)
{
    StartRoutine(AddAdditionalPointsScoreIe(score, isAnimEffect));
}

engine::Routine TaskScript::AddAdditionalPointsScoreIe(int score, bool isAnimEffect)
{
    // One-time grants were counted by GrantOneTimeDiamonds; other grants join the task here.
    if (!isAnimEffect) AddTaskAdditionalScore(score);
    // The flag separates two uses: without animation the call merely counts the points, with it
    // the call merely shows them, because the grant was counted beforehand.
    if (!isAnimEffect) co_return;
    co_await engine::NextFrame();
    // The shorter side: on a tall window the height would make the diamond cover half the picture.
    const float h = std::min(PelluviaController::ScreenHeight, PelluviaController::ScreenWidth);
    const float p = PelluviaController::padding;
    // The side of the diamond is 17.5 percent of the shorter screen side: 175 units at 1000.
    const float a = h * 0.25f * 0.7f;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "scoreText", false);
    const engine::Color scoreOutline = ColorUtils::DarkOutlineOf(ColorUtils::Theme(PelluviaColors::Blue));
    if (text)
    {
        // Nearer things have the smaller z: the diamond lies at -49 paddings, the number in front
        // of it at -50 and the flying diamonds in front of both at -51.
        text->Object().SetLocalPosition({0, 0, -50 * p});
        text->SetTextContainerSize({a, a});
        text->FontSize(25);
        text->SetText(std::to_string(score));
        text->SetColor(engine::Color{1, 1, 1, 1});
        // The white number on the pale diamond and the sky stands on a dark blue outline.
        text->SetOutline(scoreOutline);
    }
    PelSprite* diamond = PelSprite::CreateSpriteFromTexture(
        "FrameCollection", &GetObject(), {a, a}, "Textures/diamond_100", false, false, engine::Vec4{0.0f},
        false, engine::Anchor::MiddleCenter, false);
    if (diamond) diamond->GetObject().SetLocalPosition({0, 0, -49 * p});
    // Growing takes 0.9 seconds. Fading starts after 0.3 and takes 0.55, so the number is
    // invisible at about 0.85, just before it reaches its full size.
    if (text) tweens.Scale(text->Object(), engine::Vec3{3, 3, 1}, 0.9f);
    co_await engine::WaitSeconds(0.3f);
    if (text)
        tweens.To<engine::Color>(
            text->Object(), [text] { return text->Color(); },
            [text, scoreOutline](engine::Color c)
            {
                text->SetColor(c);
                // The outline has a colour of its own and has to follow the alpha, or a dark frame
                // would remain when the letters are gone.
                text->SetOutline({scoreOutline.r, scoreOutline.g, scoreOutline.b, c.a});
            },
            engine::Color{1, 1, 1, 0}, 0.55f);
    co_await engine::WaitSeconds(0.6f);
    co_await FlyDiamondsIe(10, {0, 0, -51 * p});
    co_await engine::WaitSeconds(0.2f);
    if (diamond)
        tweens.To<engine::Color>(
            *diamond, [diamond] { return diamond->Color(); },
            [diamond](engine::Color c) { diamond->SetColor(c); }, engine::Color{1, 1, 1, 0}, 0.7f);
    co_await engine::WaitSeconds(0.5f);
    // The counter is updated after the flight, so its number rises when the diamonds have arrived
    // and not while they are on their way.
    if (score != 0 && DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->UpdateScore();
}

// Lets a group of small diamonds fly to the counter in the upper right corner, one after another,
// and returns when the last has landed. maxDiamondsCount must be at least 1, as the code below
// reads the first entry.
engine::Routine TaskScript::FlyDiamondsIe(int maxDiamondsCount, engine::Vec3 locPos)
{
    engine::World& world = GetWorld();
    // The diamonds are made on the first call and kept, so a different count in a later call has
    // no effect.
    if (diamondsObj.empty())
    {
        std::uniform_real_distribution<float> random(0.0f, 1.0f);
        std::mt19937 generator{std::random_device{}()};
        for (int i = 0; i < maxDiamondsCount; ++i)
        {
            PelSprite* diamond = PelSprite::CreateSpriteFromTexture(
                "Diamond_fly", &GetObject(), {60, 60}, "Textures/diamond_100", false, false,
                engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
            if (!diamond) co_return;
            engine::Object& obj = diamond->GetObject();
            // Each diamond is shifted by -4 to 26 units and turned by a random angle, so that the
            // group does not look like one stacked picture.
            obj.SetLocalPosition({locPos.x + random(generator) * 30 - 4, locPos.y, locPos.z});
            obj.SetLocalEulerAngles(obj.LocalEulerAngles() -
                                    engine::Vec3{0, 0, random(generator) * 400 + 10});
            obj.SetLocalScale(obj.LocalScale() * 0.45f);
            obj.SetActive(false);
            diamondsObj.push_back(&obj);
        }
    }
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    // The diamond counter's size; its widget belongs to the score counters.
    const engine::Vec2 counter{150.0f, 60.0f};
    // Aims at the counter's place in the upper right corner: on a screen of 1000 by 800 that is x
    // 500 - 75 = 425 and y 400 - 66 = 334.
    const engine::Vec3 finish{w / 2 - counter.x / 2, h / 2 - 1.1f * counter.y, -20};
    engine::Object* first = diamondsObj.front().Get();
    if (!first) co_return;
    const float d0 = glm::distance(first->Position(), finish);
    auto& tweens = world.GetOrAddSystem<engine::TweenManager>();
    // Starts with the last entry, so the first one leaves last. The loop below can therefore watch
    // that one alone to know when the group has landed. Ten diamonds start within 1.2 seconds, and
    // the last arrives about a second later.
    for (int i = static_cast<int>(diamondsObj.size()) - 1; i >= 0; --i)
    {
        co_await engine::WaitSeconds(0.12f);
        engine::Object* diamond = diamondsObj[static_cast<std::size_t>(i)].Get();
        if (!diamond) continue;
        diamond->SetActive(true);
        engine::Handle<engine::Object> held = diamond;
        tweens.Move(*diamond, finish, 1.0f)
            .SetSnapping(true)
            .OnComplete(
                [held]
                {
                    // The callback goes through a handle, because the diamond may be destroyed
                    // with the screen while the tween is still finishing.
                    if (engine::Object* arrived = held.Get()) arrived->SetActive(false);
                });
    }
    while (engine::Object* last = diamondsObj.front().Get())
    {
        for (const auto& held : diamondsObj)
        {
            engine::Object* diamond = held.Get();
            if (!diamond) continue;
            const float distance = glm::distance(diamond->Position(), finish);
            // Fading covers the last 30 percent of the way: with a distance of 1000 it begins at
            // 300, and at 150 the alpha is 0.5. The test for a positive distance avoids a division
            // by zero.
            if (d0 > 0.0f && distance < 0.3f * d0)
                if (PelSprite* sprite = diamond->GetComponent<PelSprite>())
                    sprite->SetColor(engine::Color{1, 1, 1, distance / (0.3f * d0)});
        }
        // Either sign of arrival will do, since the finished tween may already have switched the
        // object off.
        if (last->Position() == finish || !last->ActiveSelf()) break;
        co_await engine::NextFrame();
    }
}

// ---------------------------------------------------------------- hints, idle hand, voice-over

void TaskScript::InitTaskHints()
{
    if (!currentTask) return;
    // Empty fields of the task leave the screen's own title and hint as they are, so values set
    // beforehand survive.
    if (!currentTask->title.empty()) sTitle = currentTask->title;
    if (currentTask->isBibleHintPanel || !currentTask->bibleHintText.empty())
        bibleHintText = currentTask->bibleHintText;
    if (!currentTask->simpleTextHint.empty()) hintText = currentTask->simpleTextHint;
    ResetTimers();
}

void TaskScript::ResetTimers()
{
    const auto& waits = logTimeouts;
    // The index stops at the last entry, so waits stay at the longest step reached. The list needs
    // at least one entry, or the subtraction would wrap around.
    const std::size_t idx = std::min<std::size_t>(static_cast<std::size_t>(logTimeoutsIdx), waits.size() - 1);
    const float t = waits[idx];
    timeForHintHelper = timerForHintHelper = t;
    // Normally the hint button pulses a second before the hand comes. While the Bible panel has
    // not been pointed at yet, it pulses two seconds after: with a wait of 10 at 9 or at 12
    // seconds.
    timeToHintPingPong = timerHintPingPong = HasBiblePanel() && bibleHintHelpsCount < 1 ? t + 2.0f : t - 1.0f;
}

void TaskScript::SetCorrectnessTimer()
{
    // Taken up and cleared by UpdateHintButtonTimer, which then restarts its own wait. A right
    // answer thus puts off both the hand and the pulsing button.
    isSetCorrectAswr = true;
    timerForHintHelper = timeForHintHelper;
}

void TaskScript::StopHintHelper()
{
    TaskScreenEvents::hintButtonPulseRequested.Raise(0.0f, 0);
    // Stops the hand just when it points at a hint. A demonstration of the task has this flag
    // unset and runs on.
    if (HandHelper* hand = HandHelper::isGameObject())
        if (hand->isHintHelper)
        {
            hand->AnimHelperStop(false);
            hand->isHintHelper = false;
        }
    ResetTimers();
    isHintButtonPingPong = false;
}

// Unlike StopHintHelper this stops whatever the hand is doing, and leaves the timers and the
// button's pulse alone.
void TaskScript::StopHandIfAnimating()
{
    if (HandHelper* hand = HandHelper::isGameObject())
        if (HandHelper::isAnimation()) hand->AnimHelperStop(false);
}

// The regular step of the screen: cancels a waiting hint on a press, runs the idle timers and
// starts a hand that ShowHelper has asked for. It is meant to run once per frame, as the timers
// subtract one frame's time per call.
void TaskScript::UpdateHelper(bool isCanInit)
{
    // The child has begun to work, so neither the waiting hint nor the requested hand is needed
    // any more.
    if (ShowHintWithDelayCo.IsRunning() && InputS::GetMouseButton(0))
    {
        bActivateHelper = false;
        StopShowHintWithDelay();
    }

    const TaskScreenEvents::Scene scene = AskScene();
    const bool bibleShown = BibleHintPanel::IsInstance() && !BibleHintPanel::Instance()->IsHidden();
    // The timers stand still, without being reset, while the task is finished, something covers it
    // or the hand is already moving. They go on from the same value afterwards.
    const bool idleTimersRun =
        currentTask && !PelluviaController::IsMovieMode && !currentTask->isAnimatedStory &&
        !HandHelper::IsInAutoTest() && scene.hintButtonEnabled && currStatus != TaskResult::Status::Done &&
        !isCorrectAllAnswers && !isShownHintsPanel && !HandHelper::isAnimation() && !isDoneButtonShown &&
        !scene.naviPanelShown && !scene.donePanelShown && !bibleShown && !isAutoPlayEnabled;
    if (idleTimersRun)
    {
        UpdateHintButtonTimer(scene);
        UpdateIdleHandTimer(scene);
    }

    // ShowHelper just sets the flags; the hand starts here, once the calling screen says with
    // isCanInit that its objects are ready.
    if (isCanInit && bActivateHelper && !isHelperAnimated)
    {
        if (HandHelper* hand = HandHelper::Instance())
        {
            hand->Show({hangHelperFinishPosition.x, hangHelperFinishPosition.y, PelluviaController::handPosZ},
                       {0, 0, 0});
            hand->isHintHelper = false;
        }
        AnimHelper();
        // Set even when AnimHelper declined, so one request leads to one attempt; the next needs
        // another ShowHelper.
        isHelperAnimated = true;
    }

    posMouse = InputS::mousePosition();
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        posDrag = camera->ScreenToWorldPoint(posMouse);
}

// Counts down to the pulsing of the hint button. A right answer, an open message or the done bar
// stops the pulse and starts the wait again.
void TaskScript::UpdateHintButtonTimer(const TaskScreenEvents::Scene& scene)
{
    if (currStatus == TaskResult::Status::Done || taskMessageBox || MessageBox::isInstances() > 0 ||
        isSetCorrectAswr || scene.doneBarShowing)
    {
        if (isHintButtonPingPong) TaskScreenEvents::hintButtonPulseRequested.Raise(0.0f, 0);
        isHintButtonPingPong = false;
        isSetCorrectAswr = false;
        timerHintPingPong = timeToHintPingPong;
        StopHandIfAnimating();
        return;
    }
    if (timerHintPingPong <= 0.0f)
    {
        // The flag keeps the pulse from being requested in each frame once the time is up. It is
        // cleared by the branch above or by StopHintHelper.
        if (!hintText.empty() && !isHintButtonPingPong && !HandHelper::isAnimation())
        {
            TaskScreenEvents::hintButtonPulseRequested.Raise(0.8f, 21);
            isHintButtonPingPong = true;
        }
    }
    else
        timerHintPingPong -= GetWorld().GetTime().deltaTime;
}

void TaskScript::UpdateIdleHandTimer(const TaskScreenEvents::Scene& scene)
{
    if (currStatus == TaskResult::Status::Done || taskMessageBox || MessageBox::isInstances() > 0 ||
        HandHelper::isAnimation() || isShownHintsPanel || scene.doneBarShowing)
    {
        // An obstacle restarts the full wait instead of holding it, so the hand does not appear
        // right after a message has closed.
        timerForHintHelper = timeForHintHelper;
        return;
    }
    if (timerForHintHelper > 0.0f)
    {
        timerForHintHelper -= GetWorld().GetTime().deltaTime;
        return;
    }
    // The hand alternates between two targets: calls 0, 2, 4, 6 and 8 point at the Bible icon, the
    // others and all from 10 on at the hint button. Without a Bible panel it is the hint button
    // each time.
    const bool toBible =
        BibleHintPanel::IsInstance() && bibleHintHelpsCount <= 9 && bibleHintHelpsCount % 2 == 0;
    const engine::Vec3 target = toBible ? BibleHintPanel::Instance()->BibleIconPos() : scene.hintButtonPos;
    HandHelperHelps(target, toBible);
    ++bibleHintHelpsCount;
    // The next, later step of the list is chosen here but takes effect with the next ResetTimers;
    // the line below still uses the present wait.
    if (logTimeoutsIdx + 1 < static_cast<int>(logTimeouts.size())) ++logTimeoutsIdx;
    timerForHintHelper = timeForHintHelper;
}

// Sends the hand to the Bible icon or the hint button. It returns false when the hand is disabled
// or cannot be had, and the caller counts the help either way.
bool TaskScript::HandHelperHelps(engine::Vec3 pos, bool isBibleHintPanel)
{
    // Marks this as a pointing hand and not a demonstration. OnSimulationInterrupt reads the mark
    // and does not report an interrupted test for it.
    HandHelper::SetIsTaskHelper(false);
    if (PelluviaController::IsDisableHandHelper) return false;
    isHelperAnimated = true;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return false;
    hand->Show(isBibleHintPanel ? engine::Vec3{0, 0, -300} : pos, {0, 0, 0});
    const float s = HandHelper::Size().y;
    engine::Vec3 first, second;
    std::string commands;
    HandHelper::StringCallback callback;
    if (isBibleHintPanel)
    {
        first = {pos.x - s, pos.y, pos.z};
        second = {pos.x - s, pos.y - 0.5f * s, 0};
        // At the end of its way the hand calls back with "end" and is stopped there. The commands
        // for the hint button have no such call, so that hand is stopped from elsewhere, for
        // example by StopHintHelper.
        commands = "move1(0.5);clreal(0.1);move2(0.5);call(end);";
        callback = [](const std::string& cb)
        {
            // The hand is looked up again, as it may have been destroyed before the callback
            // comes.
            if (cb == "end")
                if (HandHelper* h = HandHelper::isGameObject()) h->AnimHelperStop(false);
        };
    }
    else
    {
        first = {pos.x - s, pos.y + 2.1f * s, 0};
        second = {pos.x - 0.85f * s, pos.y + 1.3f * s, 0};
        commands = "move1(0.9);move2(0.9)";
    }
    // Set after Show and before the movement, so that StopHintHelper recognises this hand as a
    // hint and may stop it.
    hand->isHintHelper = true;
    hand->AnimHelper(first, second, engine::Vec3{0.0f}, commands, false, callback);
    GetWorld().GetOrAddSystem<engine::TweenManager>().LocalRotate(hand->GetObject(),
                                                                  {0, 0, isBibleHintPanel ? -90.0f : -180.0f},
                                                                  Settings::AccelerateTest() ? 0.1f : 1.0f);
    return true;
}

// Asks for a demonstration by the hand; the next UpdateHelper that is allowed to will start it.
// Timers are reset and an open hint is closed, so the two do not appear together.
void TaskScript::ShowHelper(bool isHint)
{
    if (PelluviaController::IsDisableHandHelper) return;
    if (HandHelper* hand = HandHelper::isGameObject())
        hand->Init({hangHelperFinishPosition.x, hangHelperFinishPosition.y, PelluviaController::handPosZ},
                   {0, 0, 0});
    ResetTimers();
    isAnswerGiven = false;
    bActivateHelper = true;
    isHelperAnimated = false;
    isHandHint = isHint;
    StopShowHintWithDelay();
}

// Returns true when the screen does not yet hang under an object with a task, and remembers that
// building is still due. Called too early, InitCurrentTask would find no task and quit.
bool TaskScript::DeferCreationUntilUnderTask()
{
    const engine::Object* parent = GetObject().Parent();
    isCreationPending = !parent || !parent->GetComponent<::pelluvia::CurrentTask>();
    return isCreationPending;
}

// Reading clears the mark, so the postponed building is carried out once, even if the event that
// triggers it comes again.
bool TaskScript::TakePendingCreation()
{
    const bool pending = isCreationPending;
    isCreationPending = false;
    return pending;
}

// Decides whether a demonstration may start and marks the hand as belonging to the task. On false
// the task is solved or the developer panel is open, and the hand has been stopped.
bool TaskScript::AnimHelper()
{
    if (currStatus == TaskResult::Status::Done || isCorrectAllAnswers || AskScene().devPanelShown)
    {
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        return false;
    }
    if (HandHelper* hand = HandHelper::isGameObject()) hand->isHintHelper = false;
    HandHelper::SetIsTaskHelper(true);
    return true;
}

bool TaskScript::isNeedShowHandOrHintOnStart(bool isHint, bool isSaveResult)
{
    if (!currentTask) return false;
    const std::string view = currentTask->TaskTypeView();
    if (isHint)
    {
        // A hint is due for a task that has merely been opened. The task can force it, even where
        // the rules of its view would not give one, but not once it has been viewed.
        if (currentTask->isForceShowHintOnStart || Task::isShowHandOrHintByTaskView(view, true, isSaveResult))
            return currStatus == TaskResult::Status::Opened;
        return false;
    }
    // The hand is dropped from a certain level on. With a limit of 3, the stored levels 0 and 1
    // still get it, as 1 and 2 are below 3, and level 2 does not. A limit of -1 gives it at each
    // level.
    if (currentTask->isShowHandHelper && currStatus == TaskResult::Status::Opened &&
        Task::isShowHandOrHintByTaskView(view, false, isSaveResult))
        return Settings::LevelOfDifficulty() + 1 < currentTask->autoHandHintOffForLevel ||
               currentTask->autoHandHintOffForLevel == -1;
    return false;
}

void TaskScript::OnSimulationInterrupt()
{
    // Real input ends a demonstration at once, and the test is told. A hand that merely points is
    // not stopped here; in the first waiting step its timers start again.
    if (HandHelper::IsTaskHelper())
    {
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        OnInterruptHelper();
        TaskScreenEvents::autoTestInterrupted.Raise();
    }
    else if (HandHelper::isAnimation() && !logTimeouts.empty() && timeForHintHelper == logTimeouts[0])
        ResetTimers();
}

// Lets the hand solve the task. Each finished movement asks for the next through
// HandHelperAnimFinishIe, until NotifyOnNewAnswerGiven reports all answers and ends the round.
void TaskScript::StartAutoTestByHelper()
{
    TaskScreenEvents::autoTestCheckOnNotDone.Raise();
    isAutoTestingByHelper = true;
    // Subscribed before the first movement is requested, so its end cannot be missed and the chain
    // does not break.
    HandHelper::SubscribeOnAnimFinishEvent(*this, [this] { OnHandHelperAnimFinish(); });
    HandHelper::SetSpeedUpInTest(true);
    if (HandHelper* hand = HandHelper::Instance()) hand->OnceSetAutoTest();
    ShowHelper(false);
}

void TaskScript::OnHandHelperAnimFinish()
{
    OnHandHelperAnimFinishCo.Stop();
    OnHandHelperAnimFinishCo = StartRoutine(HandHelperAnimFinishIe());
}

engine::Routine TaskScript::HandHelperAnimFinishIe()
{
    if (!HandHelper::IsInAutoTest())
    {
        OnHandHelperAnimFinishCo = {};
        co_return;
    }
    // Gives the task up to 200 frames to register the answer, for instance after an animation.
    // Then the next movement starts in any case, so a missed answer does not halt the test.
    for (int frame = 0; frame < 200 && !isAnswerGiven; ++frame)
        co_await engine::NextFrame();
    OnHandHelperAnimFinishCo = {};
    // ShowHelper clears isAnswerGiven again, so each round waits for its own answer.
    ShowHelper(false);
}

engine::Routine TaskScript::EndAutoTestIe()
{
    // Taken before the clean-up below, so the picture shows the task as the hand left it.
    if (Settings::SendAllTaskScreens()) TaskScreenEvents::autoTestEndScreenshot.Raise(*this);
    EndAutoTestByHelper();
    if (newDoneButtonStyle && currentTask && currentTask->isShowCheckMarkButton)
    {
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        TaskScreenEvents::pointAtForwardRequested.Raise(0.5f, false);
    }
    co_await engine::WaitSeconds(2.0f);
    // With the done panel suppressed nothing else would lead on, so the test moves to the next
    // task itself.
    if (forceHideDonePanelForOldNav) TaskScreenEvents::goForwardRequested.Raise(false);
}

void TaskScript::EndAutoTestByHelper()
{
    HandHelper::SetSpeedUpInTest(false);
    StopHintHelper();
    HandHelper::UnsubscribeOnAnimFinishEvent();
    isAutoTestingByHelper = false;
}

// Shows the hint text as a panel after `delay` seconds. With hideIfShown the call works as a
// switch: an open hint is closed and no new one made. Otherwise an existing panel is replaced.
void TaskScript::ShowHint(engine::Vec3 startPos, engine::Vec3 endPos, float delay, float hiddeDelay,
                          bool hideIfShown)
{
    if (hintText.empty()) return;
    MessageBox* shown = taskMessageBox.Get();
    if (hideIfShown && shown && shown->IsShown())
    {
        ShowHintWithDelayCo.Stop();
        ShowHintWithDelayCo = {};
        shown->HideInstance();
        return;
    }
    // Removed at once and not at the end of the frame, so the new panel does not share the screen
    // with the old one.
    if (shown) GetWorld().DestroyImmediate(shown->GetObject());
    taskMessageBox = nullptr;
    ShowHintWithDelayCo.Stop();
    ShowHintWithDelayCo = StartRoutine(ShowHintWithDelay(startPos, endPos, delay, hiddeDelay));
}

engine::Routine TaskScript::ShowHintWithDelay(engine::Vec3 startPos, engine::Vec3 endPos, float delay,
                                              float hiddeDelay)
{
    // Effect -1: the panel waits at its start position until it is shown.
    MessageBox* box = MessageBox::ShowAsPanel(engine::Utf::ToUtf8(hintText), {startPos.x, startPos.y},
                                              {endPos.x, endPos.y}, "", "FirstHelp", "", -1);
    taskMessageBox = box;
    if (box)
    {
        box->SubscribeOnClickOkEvent([this](const std::string& mode) { OnClickOkTaskMessageBox(mode); });
        box->SubscribeOnCloseEvent([this](const std::string& mode) { OnCloseTaskMessageBox(mode); });
    }
    // The box may have been closed or replaced during the wait; it is therefore fetched again
    // below instead of using the pointer from before.
    co_await engine::WaitSeconds(delay);
    const TaskScreenEvents::Scene scene = AskScene();
    box = taskMessageBox.Get();
    // Something else has opened in the meantime and would be covered, so the hint is thrown away
    // unseen.
    if (scene.pauseMenuOpen || scene.donePanelShown || scene.naviPanelShown)
    {
        if (box) GetWorld().DestroyImmediate(box->GetObject());
        ShowHintWithDelayCo = {};
        co_return;
    }
    if (box) box->ShowInstance(PelluviaController::iNumEff);
    // A hiding delay of 0 or less leaves the panel open until it is closed by hand or by
    // StopShowHintWithDelay.
    if (hiddeDelay > 0.0f)
    {
        co_await engine::WaitSeconds(hiddeDelay);
        if (MessageBox* still = taskMessageBox.Get()) still->HideInstance();
    }
    ShowHintWithDelayCo = {};
}

MessageBox* TaskScript::TaskMessageBox() const
{
    return taskMessageBox.Get();
}

void TaskScript::StopShowHintWithDelay()
{
    ShowHintWithDelayCo.Stop();
    ShowHintWithDelayCo = {};
    if (MessageBox* box = taskMessageBox.Get()) box->HideInstance();
}

void TaskScript::OnClickOkTaskMessageBox(std::string_view modeStr)
{
    if (modeStr == "PlayMusic")
        ShowFirstHelpEffect(0.0f);
    else if (modeStr == "FriendHelp")
        Dbg::Log("FriendHelp");
}

void TaskScript::OnCloseTaskMessageBox(std::string_view modeStr)
{
    if (modeStr == "FirstHelp") ShowFirstHelpEffect(0.0f);
}

void TaskScript::OnChangeStateOfHintsPanel(DraggingHandler::StateOfShow state)
{
    // An opened child of the panel counts as shown too, so moving between the two neither resumes
    // the task nor restarts the idle timers from the hidden state.
    const bool shown =
        state == DraggingHandler::StateOfShow::ChildShown || state == DraggingHandler::StateOfShow::Shown;
    if (shown)
    {
        isShownHintsPanel = true;
        ResetTimers();
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        // The task is told once per opening: the flag is true after the panel was hidden and is
        // cleared below, so a return from a child to the panel is not reported again.
        if (state == DraggingHandler::StateOfShow::Shown && isHintsPanelHiddenLast && currentTaskBehaviour)
            currentTaskBehaviour->HintPanelShown();
        isHintsPanelHiddenLast = false;
    }
    else
    {
        isShownHintsPanel = false;
        isHintsPanelHiddenLast = true;
    }
    if (currentTask && currentTask->pauseOnHintsPanel) SetPause(shown);
}

void TaskScript::HintRequested(std::string_view hintType)
{
    if (currentTaskBehaviour) currentTaskBehaviour->HintRequested(hintType);
}

// Builds the panel with the lesson's Bible texts above the work area. Without a lesson, or when it
// has neither texts nor key verses, no panel is made, and ShowBiblePanel then does nothing.
void TaskScript::AddBibleHintPanel(bool withLessonTitle, bool scrollToPart, bool autoShow)
{
    // The lesson's information screen has no task of its own: it shows the lesson in play.
    const auto lesson = currentTask ? currentTask->lesson.lock() : LessonInPlay::Get();
    if (!lesson || (lesson->bibleTexts.empty() && lesson->keyVerses.empty())) return;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The panel reaches from the top of the screen to just below the work area's upper edge. With
    // a height of 1000, a padding of 10 and an edge at y 300 the room is 500 - 300 + 8 = 208; with
    // an edge at 450 it is 58, and the minimum of 110 applies.
    float room = h / 2 - workAreaTopYpos + 0.8f * p;
    if (currentTask && currentTask->type == "crossword") room = bubleAreaSize.y - p;
    const float panelHeight = std::max(panelHeightMin, room);
    const float top = answerAreaSize.y > 0.0f ? answerAreaSize.y + 0.1f * p : 0.5f * p;
    int flags = 0;
    if (withLessonTitle) flags |= BibleHintPanel::LessonTitle | BibleHintPanel::PlayAllParts;
    if (scrollToPart) flags |= BibleHintPanel::ScrollToPart;
    BibleHintPanel* panel = BibleHintPanel::Instance();
    if (!panel) return;
    // The title row reads the lesson of the task while the panel is built.
    panel->currTask = currentTask;
    // The position is the panel's centre, hence half its height is taken off in addition to the
    // distance from the top.
    panel->CreateObj(&GetObject(), h / 2 - top - panelHeight / 2, panelHeight, engine::Color{1, 1, 1, 1},
                     flags, answerAreaSize.y);
    panel->EnableBibleIcon(!currentTask || !currentTask->hidenBiblePanelIcon);
    // Marks the passage of the task's first Bible hint.
    panel->SetBibleTexts(lesson->bibleTexts);
    panel->openReasonTag = autoShow ? "auto" : "";
}

void TaskScript::ShowBiblePanel(bool extend)
{
    if (!BibleHintPanel::IsInstance()) return;
    BibleHintPanel* panel = BibleHintPanel::Instance();
    // Enlarged just while hidden, so a panel the child has open does not change its size before
    // their eyes.
    if (extend && !panel->Extended() && panel->IsHidden())
        panel->ResizePanel(BibleHintPanel::SizeState::Extend);
    panel->ShowPanel(0.5f);
}

bool TaskScript::isEncouragePlaying() const
{
    return IsPlaying(PelluviaController::voiceoOver4Encouragement);
}

bool TaskScript::isAnswerPlaying() const
{
    return IsPlaying(PelluviaController::voiceOver4Answers);
}

// Waits for the voice player to have a source, then plays the task's voice or, on a screen without
// a task, the lesson's. It also opens the Bible panel where that is wanted: after the voice, or
// after 0.8 seconds when there is none.
engine::Routine TaskScript::PlayTaskVoiceoverIe()
{
    const bool fromWeb = Settings::LoadAllFromWeb();
    const auto lesson = currentTask ? currentTask->lesson.lock() : nullptr;
    const bool hasVoice = currentTask ? !currentTask->voiceoverAudioPath.empty()
                                      : (lesson && !lesson->voiceoverAudioPath.empty());
    if (!hasVoice)
    {
        if (autoShowBiblePanel)
        {
            co_await engine::WaitSeconds(0.8f);
            ShowBiblePanel(true);
        }
        playVoiceCoroutine = {};
        co_return;
    }
    // Sound fetched from the web may take longer to arrive, so the wait is 15 seconds instead of
    // 3. The wait ends as soon as a source is there.
    const float limit = fromWeb ? 15.0f : 3.0f;
    float waited = 0.0f;
    auto hasSource = []
    {
        const AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
        return voice && voice->audioSource();
    };
    while (!hasSource() && waited < limit)
    {
        waited += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }
    if (fromWeb) co_await engine::NextFrame();

    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    // The shared pointer keeps the source alive through this block, even if the player is given
    // another one meanwhile.
    const std::shared_ptr<StreamingAudioSourceInterop> source = voice ? voice->audioSource() : nullptr;
    const engine::AudioClip* clip = source ? source->clip() : nullptr;
    // A local clip must be present and have a sample rate. From the web a source is enough, as its
    // clip need not be there yet.
    if (source && ((clip && clip->Frequency() > 0) || fromWeb))
    {
        if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
            sound && sound->voiceGroup)
            source->SetOutputGroup(*sound->voiceGroup);
        // Without a task the lesson cannot be null here: hasVoice was true, and in that case it
        // was the lesson that had the path.
        const std::string url = currentTask ? currentTask->voiceoverAudioPath : lesson->voiceoverAudioPath;
        const float now = RealTime();
        // A restart of the same sound within 4 seconds is reported in the log but still carried
        // out.
        if (now - voiceoverStartedTime < 4.0f && url == voiceoverUrlLast)
            Dbg::LogWarning("Requesting voiceover restart after " +
                            engine::Culture::FormatFixedAsPrintf(now - voiceoverStartedTime, 3) + "s !");
        voiceoverUrlLast = url;
        voiceoverStartedTime = now;
        voice->PlayAudio(false);
        // The callback captures this screen and is removed in BeforeDestroyTaskObj.
        if (autoShowBiblePanel)
            voice->SubscribeOnEndPlay([this](const std::string&) { ShowBiblePanel(true); });
    }
    else if (currentTask)
    {
        if (!source)
            Dbg::LogWarning("PlayTaskVoiceOver  audioSource is NULL!");
        else if (!clip)
            Dbg::LogWarning("PlayTaskVoiceOver clip is NULL!");
        else
            Dbg::LogWarning("PlayTaskVoiceOver  frequency = 0");
        // A source that cannot play is not left for the next task.
        if (source && voice)
        {
            source->Destroy();
            voice->SetAudioSource(nullptr);
        }
        OnVoiceoverCannotPlay();
    }
    playVoiceCoroutine = {};
}

void TaskScript::playVoiceover4Answer(const std::string& audioPath)
{
    // Set before loading begins, so the done panel already waits while the sound is on its way.
    // Each way out of the callback on a living screen has to clear it or start the routine that
    // does.
    isAnswerVoiceoverPlaying = true;
    const auto lesson = currentTask ? currentTask->lesson.lock() : nullptr;
    const std::string path = (lesson ? lesson->audiosPath : std::string()) + audioPath;
    engine::Handle<TaskScript> self = this;
    Storage::GetAudioSource(
        path,
        [self](std::unique_ptr<engine::AudioClip> clip)
        {
            // Loading may outlast the screen. The handle is then empty, and the callback leaves
            // without touching anything.
            TaskScript* screen = self.Get();
            if (!screen) return;
            AudioControlBase* answers = PelluviaController::voiceOver4Answers.Get();
            if (!clip || !answers)
            {
                screen->isAnswerVoiceoverPlaying = false;
                return;
            }
            // The task's voice-over steps back, almost silent, while the answer speaks.
            if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
                if (const auto& source = voice->audioSource(); source && voice->IsPlaying())
                    source->DoFade(0.01f, 0.2f, nullptr);
            // The screen owns the clip while the player just gets a pointer, so it has to be kept
            // for as long as it may be playing.
            screen->answerClip = std::move(clip);
            answers->PlayAudio(screen->answerClip.get(), false, AudioControlBase::AudioKind::Voiceover,
                               answers->GetVolume(AudioControlBase::AudioKind::Voiceover));
            // The flag is cleared after the clip's length and not by asking the player. A new
            // answer replaces the earlier countdown, which would otherwise clear the flag in the
            // middle of the new sound.
            screen->CheckAnswerVoiceoverPlayCo.Stop();
            screen->CheckAnswerVoiceoverPlayCo = screen->StartRoutine(
                screen->CheckAnswerVoiceoverPlay(static_cast<float>(screen->answerClip->Length())));
        });
}

engine::Routine TaskScript::CheckAnswerVoiceoverPlay(float duration)
{
    if (duration > 0.0f) co_await engine::WaitSeconds(duration);
    isAnswerVoiceoverPlaying = false;
    CheckAnswerVoiceoverPlayCo = {};
}

std::string TaskScript::GetVoiceOverWordsAnim(float time)
{
    if (currentTask)
        for (Task::VoiceoverData& stamp : currentTask->voiceoverTsDatas)
        {
            const std::size_t n = stamp.word.size();
            if (n < 1 || time < stamp.startTime || time > stamp.endTime) continue;
            // The word's time is divided evenly among its characters. For 4 characters between 1.0
            // and 3.0 seconds each gets 0.5, so at 1.6 the second one is spoken, whose share runs
            // from 1.5 to 2.0.
            const float step = (stamp.endTime - stamp.startTime) / static_cast<float>(n);
            for (std::size_t k = 0; k < n; ++k)
            {
                const float from = stamp.startTime + static_cast<float>(k) * step;
                if (time < from || time >= from + step) continue;
                stamp.curCharIdx = static_cast<int>(k);
                const std::string shape = GetSpeakAnim(stamp.word[k]);
                if (!shape.empty() && shape != animNamePrev)
                {
                    animNamePrev = shape;
                    if (shape != "-") return shape;
                }
            }
        }
    animNamePrev = "";
    return "";
}

// Finds the mouth shape for a character by looking it up in three letter lists of the current
// language. The lists are searched in the order a, o, z and the first match counts; a character in
// none of them gives "-".
std::string TaskScript::GetSpeakAnim(char16_t speakCh)
{
    const std::u16string ch(1, speakCh);
    const auto contains = [&](std::string_view key)
    { return engine::Utf::ToUtf16(Localization::Translate(key)).find(ch) != std::u16string::npos; };
    if (contains("speak_a_str")) return "speakA";
    if (contains("speak_o_str")) return "speakO";
    if (contains("speak_z_str")) return "speakZ";
    return "-";
}

// ---------------------------------------------------------------- screen areas

void TaskScript::LoadTaskAreas(TaskAreas callback)
{
    StartRoutine(CoLoadTaskAreas(std::move(callback)));
}

engine::Routine TaskScript::CoLoadTaskAreas(TaskAreas callback)
{
    // Holds the watchdog back while the areas are being built. Each way out has to clear it again,
    // or CheckForTaskSet would go on waiting and a failed task would stay on screen.
    isAreasLoading = true;
    if (currentTask && currentTask->backgroundImage)
    {
        if (pause_) co_await engine::NextFrame();
        float waited = 0.0f;
        // The wait is limited: after backgroundWaitLimit seconds the areas are built even though
        // the background picture is not there.
        while (waited < backgroundWaitLimit && IsBackgroundLoading())
        {
            waited += GetWorld().GetTime().deltaTime;
            co_await engine::NextFrame();
        }
    }
    if (!currentTask)
    {
        isAreasLoading = false;
        co_return;
    }
    // The defaults are stored in the task itself, so a later build of the same task finds them
    // instead of making them again.
    if (currentTask->areas.empty() ||
        (currentTask->areas.size() == 1 && currentTask->areas[0].name == "bubble"))
        currentTask->areas = TaskAreasLayout::WithDefaults(*currentTask, PelluviaController::safeAspect);
    // A copy, because the next line turns percent into scene units. Done on the task's own areas,
    // a second visit would convert values already converted. The shared pointer keeps the copy
    // alive until the pictures arrive.
    auto areas = std::make_shared<std::vector<Task::Area>>(currentTask->areas);
    TaskAreasLayout::ToSceneUnits(*areas, PelluviaController::ScreenHeight);

    std::vector<std::string> paths;
    bool anyPicture = false;
    for (const Task::Area& area : *areas)
    {
        // Already the lesson's raster path: the task document's reader made it so.
        paths.push_back(area.areaImagePath);
        anyPicture |= !area.areaImagePath.empty();
    }
    if (!anyPicture)
    {
        // Without pictures everything is built within this call, and an empty texture list makes
        // each area count as having none.
        CreateTaskAreas(*areas, {});
        isAreasLoading = false;
        if (callback) callback(*areas, nullptr);
        co_return;
    }
    engine::Handle<TaskScript> self = this;
    Storage::GetTextures(std::move(paths),
                         [self, areas, callback](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             // The screen may be gone by the time the pictures are loaded; then
                             // nothing is built and the caller's callback is not called either.
                             TaskScript* screen = self.Get();
                             if (!screen) return;
                             screen->CreateTaskAreas(*areas, textures);
                             screen->isAreasLoading = false;
                             if (callback) callback(*areas, nullptr);
                         });
}

// Turns the computed placements into objects and enters them in areasData, so the callback of
// LoadTaskAreas receives areas that know their objects. It also sets the work and header areas
// that the screen refers to later.
void TaskScript::CreateTaskAreas(std::vector<Task::Area>& areasData,
                                 const std::vector<std::shared_ptr<engine::Texture>>& areaBgTextures)
{
    const float h = PelluviaController::ScreenHeight;
    const float w = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    // A picture counts when it was asked for, lies within the list and was loaded. One that failed
    // leaves the area with its plain background colour.
    std::vector<bool> hasPicture;
    for (std::size_t k = 0; k < areasData.size(); ++k)
        hasPicture.push_back(!areasData[k].areaImagePath.empty() && k < areaBgTextures.size() &&
                             areaBgTextures[k]);
    TaskAreasLayout::Metrics metrics{h, w, p, answerAreaHeight, PelluviaController::GetNaviBarHeight()};
    const TaskAreasLayout::Result layout = TaskAreasLayout::Compute(areasData, hasPicture, metrics);

    engine::World& world = GetWorld();
    engine::Object* imagesContainer = nullptr;
    for (const TaskAreasLayout::Placement& place : layout.placements)
    {
        // Placements carry the index of their area, so the code does not depend on both lists
        // having the same order or length.
        Task::Area& area = areasData[place.index];
        const bool picture = hasPicture[place.index];
        const engine::Color color = picture ? engine::Color{0, 0, 0, 0} : area.bgColor;
        engine::Object* obj = nullptr;
        if (place.plainSprite)
            obj = CreatePelSpriteArea(place.objectName, area, place.top, color);
        else
        {
            obj = &world.CreateObject(place.objectName, &GetObject());
            // Objects are positioned by their centre: a top of 300 and a height of 200 give y 200.
            // The collider is given the full size of the area.
            obj->SetLocalPosition({0, place.top - place.height / 2, place.z});
            obj->AddComponent<engine::BoxCollider>().size = {place.width, place.height, 1};
        }
        if (!obj) continue;
        obj->SetLocalPosition({0, obj->LocalPosition().y, place.z});
        area.oArea = obj;
        area.name = place.areaName;
        if (place.areaType == Task::AreaType::Work)
        {
            // The first two work areas in layout order are remembered; further ones are built but
            // reachable just through areasData.
            if (!oWorkArea)
                oWorkArea = obj;
            else if (!oWorkArea2)
                oWorkArea2 = obj;
        }
        if (place.areaType == Task::AreaType::Title)
        {
            oHeaderArea = obj;
            // A space instead of nothing, so the bubble is built with a text even when the task
            // has no title.
            if (sTitle.empty()) sTitle.assign(1, u' ');
            // Has to be set before BuildTitleBubble, which takes its size from this member.
            bubleAreaSize = layout.bubleAreaSize;
            BuildTitleBubble(*obj, area, color);
        }
        if (picture)
        {
            if (!imagesContainer) imagesContainer = &world.CreateObject("AreaImagesContainer", &GetObject());
            const auto& texture = areaBgTextures[place.index];
            const engine::Vec2 areaSize{place.width, place.height};
            const engine::Vec2 size = TaskAreasLayout::FitPicture(
                PelluviaController::GetFitFromString(area.areaImageFit), areaSize,
                {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                Settings::BestResolution());
            PelSprite* image = PelSprite::CreateSpriteFromTexture(
                "Area" + std::to_string(place.index) + "_BgImage", obj, size, "", false, false,
                engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
            if (image)
            {
                image->SetTexture(texture);
                // A background colour that was not set must not tint the picture, so white is
                // used. A colour that was set, even opaque black, is multiplied in as a tint.
                const bool clear = area.bgColor.a == 0.0f && area.bgColor.r == 0.0f &&
                                   area.bgColor.g == 0.0f && area.bgColor.b == 0.0f;
                image->SetColor(clear ? engine::Color{1, 1, 1, 1} : area.bgColor);
                engine::Object& imageObj = image->GetObject();
                // Placed relative to its area first and moved to the common container afterwards,
                // so the anchor is worked out in the area's own coordinates.
                imageObj.SetLocalPosition(
                    engine::Vec3{TaskUtils::PositionFromAnchor(area.areaImageAnchor, areaSize, size), 0});
                imageObj.SetParent(imagesContainer, true);
                const engine::Vec3 at = imageObj.Position();
                // Each later area lies a little nearer: -1, -1.1, -1.2 and so on. Pictures that
                // overlap thus have a fixed order.
                imageObj.SetPosition({at.x, at.y, -0.1f * static_cast<float>(place.index) - 1});
            }
        }
    }
    // AddBibleHintPanel measures its room by this edge.
    workAreaTopYpos = layout.workAreaTopYpos;
    if (!layout.hasWorkArea)
        Dbg::LogDevWarning("Need set work area on backend !!!", "missing work area",
                           "TaskScript.CreateTaskAreas", false);
}

void TaskScript::BuildTitleBubble(engine::Object& header, const Task::Area& area, const engine::Color& color)
{
    const float p = PelluviaController::padding;
    // Clear means that all four parts are zero, so a black with alpha counts as a chosen colour
    // and is kept.
    const auto clear = [](const engine::Color& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; };
    engine::Color highlight = area.selectedItemsFontColor;
    // The fallback for highlighted words is the palette's yellow; if the palette lacks it, the
    // clear colour is left as it is.
    if (clear(highlight))
    {
        const auto yellow = ColorUtils::pelluviaColors.find(PelluviaColors::Yellow);
        if (yellow != ColorUtils::pelluviaColors.end()) highlight = yellow->second;
    }
    engine::Color shadow{0, 0, 0, 0.15f};
    std::string_view sprite =
        area.bgShape == "round" ? "Textures/white_bubble" : "Textures/primitiv_9s_white";
    engine::Color textColor = area.fontColor;
    if (currentTask && currentTask->isAnimatedStory && !IsSystemLesson())
    {
        // A story's title stands over its pictures: white letters with a dark shadow.
        if (clear(textColor)) textColor = engine::Color{1, 1, 1, 1};
        shadow = PelluviaController::defaultBlackColor;
        sprite = "Textures/primitiv_9s_white";
    }
    // The header reaches both window edges: the title keeps two paddings from each side, and in
    // a wide window, whose paddings are smaller, three; with fewer a long question's line ran
    // (almost) up to the window's edges.
    // It also keeps clear of the older look's corner counters, which stand over the band's ends:
    // a long title's first (right-to-left) or last words lay under the diamonds.
    const float side = std::max(
        {2.0f * p,
         3.0f * p * std::min(1.0f, PelluviaController::ScreenWidth / PelluviaController::ScreenHeight),
         CornerCountersReach() + p / 2.0f});
    // The side margin is the largest of the three values above. With a padding of 10 and no corner
    // counters, a window of 500 by 1000 gives 20, as 3 paddings times 0.5 are 15; one of 2000 by
    // 1000 gives 30.
    engine::Object* bubble =
        TaskUtils::CreateBubble(engine::Utf::ToUtf8(sTitle), bubleAreaSize, "BubbleUI", &header, -10.0f,
                                false, 0.0f, 0.0f, {side, p, side, p / 3.0f}, textColor, highlight, sprite,
                                color, shadow, false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
    titleBubbleScript = bubble ? bubble->GetComponent<BubbleUI_Script>() : nullptr;
}

// Tells how far the corner counters reach in from the window's edge, so the title can keep clear
// of them. It is 0 when they sit in the top bar or do not exist.
float TaskScript::CornerCountersReach()
{
    if (ScorePanel::isTopBar) return 0.0f;
    const float half = PelluviaController::ScreenWidth / 2.0f;
    float reach = 0.0f;
    const auto take = [&reach, half](const ScorePanel& panel)
    {
        const engine::Object& object = panel.GetObject();
        const float width = panel.Size().x * std::abs(object.LossyScale().x);
        if (width <= 0.0f) return;
        const float x = object.Position().x;
        // Of a counter's two edges the one nearer the centre counts. With half a width of 500, a
        // counter at x 440 that is 100 wide has edges at 390 and 490, so it reaches 110 into the
        // window.
        reach = std::max(reach, half - std::min(std::abs(x - width / 2.0f), std::abs(x + width / 2.0f)));
    };
    if (DiamondScorePanel::IsInstance()) take(*DiamondScorePanel::Instance());
    if (StarScorePanel::IsInstance()) take(*StarScorePanel::Instance());
    // At most a quarter of the window's width is given away on a side, so that some width remains
    // for the title whatever the counters measure.
    return std::clamp(reach, 0.0f, half / 2.0f);
}

BubbleUI_Script* TaskScript::TitleBubble() const
{
    return titleBubbleScript.Get();
}

engine::Object* TaskScript::CreatePelSpriteArea(const std::string& areaName, const Task::Area& areaData,
                                                float yOffset, const engine::Color& spriteColor)
{
    // An area without a width of its own spans the whole screen.
    const engine::Vec2 size{areaData.rect.width > 0.0f ? areaData.rect.width
                                                       : PelluviaController::ScreenWidth,
                            areaData.rect.height};
    PelSprite* sprite =
        PelSprite::CreateSpriteFromTexture(areaName, &GetObject(), size, "", true, false, engine::Vec4{0.0f},
                                           false, engine::Anchor::MiddleCenter, false);
    if (!sprite) return nullptr;
    sprite->SetColor(spriteColor);
    // yOffset is the upper edge, so half the height is taken off to get the centre.
    // CreateTaskAreas replaces the z given here by that of the placement.
    sprite->GetObject().SetLocalPosition({0, yOffset - size.y / 2, -1});
    return &sprite->GetObject();
}

// ---------------------------------------------------------------- helpers

void TaskScript::AddToLanguageDiamonds(int value)
{
    if (Scores* scores = Scores::currLangScores)
        scores->SetCurrentLangTotalAdditionalScore(scores->CurrentLangTotalAdditionalScore() + value);
}

// False as long as no task is bound, so before InitCurrentTask a screen counts as one of a normal
// lesson. When the lesson is gone, the flag kept in the task's own mediaLesson decides.
bool TaskScript::IsSystemLesson() const
{
    if (!currentTask) return false;
    const auto lesson = currentTask->lesson.lock();
    return lesson ? lesson->isSystem : currentTask->mediaLesson.isSystem;
}

// Without a background object nobody is asked, and without an answer the value stays false, so
// CoLoadTaskAreas does not wait for a picture that is not coming.
bool TaskScript::IsBackgroundLoading() const
{
    if (!BackgroundImageScript::IsInstance()) return false;
    bool loading = false;
    TaskScreenEvents::backgroundLoadingAsked.Raise(loading);
    return loading;
}

bool TaskScript::HasBiblePanel() const
{
    return currentTask && currentTask->isBibleHintPanel;
}

// The text "0" stands for no lesson, both for a missing task and for a lesson that no longer
// exists.
std::string TaskScript::LessonLabel(const Task* task)
{
    const auto lesson = task ? task->lesson.lock() : nullptr;
    return lesson ? std::to_string(lesson->number) : std::string("0");
}

// Seconds on the clock since the start of the app, not the summed frame time that the countdowns
// use. Callers work with differences between two readings.
float TaskScript::RealTime() const
{
    return static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
}

} // namespace pelluvia
