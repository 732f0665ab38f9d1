#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace pelluvia
{

class ResultStarBase;
class Task;
class TaskScript;

// What a task screen asks of the lesson player above it (the lesson scene, its navigation, the
// navigation bar, the done panel and the pause menu): each request is an event the player
// subscribes to at start-up (or a test's fake lesson scene does), each question an event whose
// subscriber fills the answer in. With no subscriber a request does nothing and a question
// keeps its defaults (no lesson scene, nothing shown). Subscriptions end with their owner and
// outlive the app reset. Main thread only.
class TaskScreenEvents final
{
public:
    TaskScreenEvents() = delete;

    // The lesson scene as a task screen sees it.
    struct Scene
    {
        bool exists = false;
        // The lesson scene's previous task index (where the child came from).
        int taskIdxPrev = -1;
        // The lesson scene came from the result screen.
        bool isPrevResultScene = false;
        // The lesson navigation's check flag (a done check ran before this task).
        bool isCheckDone = false;
        bool naviBarExists = false;
        // The navigation bar's forward button carries a circle timer.
        bool hasForwardTimer = false;
        bool naviBarVisible = false;
        // The navigation bar's hint button is enabled (the idle timers run only then).
        bool hintButtonEnabled = true;
        // World position of the navigation bar's hint button.
        engine::Vec3 hintButtonPos{0.0f};
        bool naviPanelShown = false;
        bool donePanelShown = false;
        bool doneButtonShown = false;
        bool doneBarShowing = false;
        bool pauseMenuExists = false;
        bool pauseMenuOpen = false;
        bool devPanelShown = false;
    };
    // The lesson's progress: its starred tasks and the Done ones among them. Asked apart from the
    // scene, which task screens ask on every frame, as counting reads every task's result.
    struct StarredTasks
    {
        int count = 0;
        int done = 0;
    };

    // How the navigation bar shows the running task.
    enum class NaviBarMode
    {
        Task,
        CheckMark,
        Error,
    };

    // The arguments of the done panel (DonePanel.InitPanelObj and ShowReward).
    struct DonePanelRequest
    {
        bool isShowStarAnim = false;
        bool isFail = false;
        bool isShowReward = false;
        bool isGirlSpine = false;
    };

    // ---- questions ----
    static inline engine::Signal<Scene&> sceneAsked;
    static inline engine::Signal<StarredTasks&> starredTasksAsked;
    // The shared task background is still loading its picture (the toolkit answers).
    static inline engine::Signal<bool&> backgroundLoadingAsked;

    // ---- lesson navigation ----
    static inline engine::Signal<bool> goForwardRequested;
    // A diamond on a story's progress bar was taken: the running task adds its score (> 0).
    static inline engine::Signal<int> diamondsEarned;
    static inline engine::Signal<> goBackRequested;
    // The lesson's current task index: drop its stored result and start it anew.
    static inline engine::Signal<int> goReplayTaskRequested;
    static inline engine::Signal<> goHomeRequested;
    static inline engine::Signal<> goToResultsRequested;
    // LessonNavigation.CheckDone(isResultLoading, screen).
    static inline engine::Signal<bool, TaskScript&> checkDoneRequested;
    // A new task has silenced what the last done check left playing: the navigation clears
    // its check flag.
    static inline engine::Signal<> checkDoneClearRequested;
    // LessonNavigation.AnimHelperToFwd(delay seconds, flag).
    static inline engine::Signal<float, bool> pointAtForwardRequested;
    // The task of this id could not be opened (its game missing on the server or refused as
    // damaged): the lesson's result says so while the task stays undone.
    static inline engine::Signal<int> contentNotOpened;
    // The task's screen quit with the error dialog (TaskScript.Quit); raised before the dialog.
    static inline engine::Signal<const Task&> taskQuit;

    // ---- lesson scene ----
    static inline engine::Signal<> showLessonInfoRequested;
    static inline engine::Signal<> showResultRequested;
    // LessonScene.SaveTaskScoreToTotal: the task's stars join the language total once.
    static inline engine::Signal<Task&> saveTaskScoreToTotalRequested;
    static inline engine::Signal<> createPauseMenuRequested;
    // A new result star (fill 0, showing the current task's points) under the lesson scene's
    // object, for the answer stars of a done task to fly into; left empty without a lesson scene.
    static inline engine::Signal<engine::Handle<ResultStarBase>&> resultStarRequested;
    // The transition screen is to finish its tweens and go (Quit).
    static inline engine::Signal<> transitionScreenEndRequested;

    // The shell's loading indicator: shown (true) or hidden.
    static inline engine::Signal<bool> loadingIndicatorRequested;
    // The on-device log console opens (developer mode).
    static inline engine::Signal<> logConsoleRequested;

    // ---- automatic test ----
    // AutoTest.InitAutoTestInTask: a task screen of a test run was created or set.
    static inline engine::Signal<TaskScript&> autoTestTaskInit;
    // Real input interrupted the task's own hand demonstration (AutoTest.isInterupt).
    static inline engine::Signal<> autoTestInterrupted;
    // The hand plays the task through: the test checks tasks that are not done.
    static inline engine::Signal<> autoTestCheckOnNotDone;
    // The hand finished the task: the test's "end" screenshot of it.
    static inline engine::Signal<TaskScript&> autoTestEndScreenshot;
    // The task moved on by itself (a slideshow scrolled forward or finished its one slide): the
    // test's hand watchdog starts counting again (AutoTest.ResetTimeFromStart).
    static inline engine::Signal<> autoTestTaskProgressed;

    // ---- navigation bar ----
    static inline engine::Signal<bool> naviBarVisibleRequested;
    static inline engine::Signal<NaviBarMode> naviBarModeRequested;
    // The bar enters (true) or leaves (false) the done panel's mode, which keeps its own row.
    static inline engine::Signal<bool> naviBarDoneModeRequested;
    // Show the bar's panel over that many seconds.
    static inline engine::Signal<float> naviPanelShowRequested;
    // The pull-down navigation panel, when it exists, is to tell this screen when it is hidden
    // (TaskScript.OnNaviPanelHidden), replacing the screen it told before.
    static inline engine::Signal<TaskScript&> naviPanelHiddenHandlerRequested;
    // The forward button's timer: seconds of countdown shown (-1 the timer without a
    // countdown, 0 finished) and whether the button pulses; raised by the screen's own
    // countdown (TaskScript), which keeps its end per screen.
    static inline engine::Signal<float, bool> forwardTimerChanged;
    // The forward button's countdown stops (true) or goes on (false) where it stands; a
    // screen that pauses itself without the lesson's pause raises it (TaskScript).
    static inline engine::Signal<bool> forwardTimerPauseRequested;
    // Emphasis of the check mark (AppConfig.additionalAttentionToCheckMark).
    static inline engine::Signal<> checkMarkAttentionRequested;
    // The hint button's pulse: on (strength, loops) or off (0, 0).
    static inline engine::Signal<float, int> hintButtonPulseRequested;

    // ---- the done bar of the old navigation style (a colouring picture) ----
    // Shows the done bar after `delay` seconds unless it is showing; its answers and its arrival
    // come back as doneBarAnswered (true: the picture is done) and doneBarShown.
    static inline engine::Signal<float> doneBarShowRequested;
    // (doneBarHideRequested, below, slides a living bar out.)
    // Destroys the done bar with the screen that showed it.
    static inline engine::Signal<> doneBarDestroyRequested;
    static inline engine::Signal<bool> doneBarAnswered;
    static inline engine::Signal<> doneBarShown;
    // ---- done panel and done button ----
    static inline engine::Signal<TaskScript&, const DonePanelRequest&> donePanelShowRequested;
    // Hide over seconds; destroy after hiding when the flag is set.
    static inline engine::Signal<float, bool> donePanelHideRequested;
    // DoneButton.SetAnswerSelected / SetAnswerCount: stars, selected, minimum, correct.
    static inline engine::Signal<int, int, int, bool> doneButtonAnswersChanged;
    // The old style's done bar of a drawing task is to slide out (the done panel came up).
    static inline engine::Signal<> doneBarHideRequested;
};

} // namespace pelluvia
