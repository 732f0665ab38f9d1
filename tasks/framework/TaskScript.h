#pragma once

#include "content/TaskScreen.h"
#include "content/tasks/Task.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/DraggingHandler.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioClip;
class BoxCollider;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class BubbleUI_Script;
class CheckBoxWithLabel;
class CustomParticles;
class IPelText;
class MessageBox;
class PelSprite;
class TaskBehaviour;
class TaskResult;

// The state shared by every task screen, with its values before start-up.
struct TaskScriptShared
{
    // The new navigation style (check mark, done check by the lesson navigation); set with
    // PelluviaController::IsNewNavi when the navigation style is chosen.
    bool newDoneButtonStyle = false;
    // Escalating idle waits of the hint hand, seconds (60 and 120 in the first branded edition).
    std::vector<float> logTimeouts{7.0f, 14.0f, 28.0f, 60.0f, 120.0f};
    // URL of the last task voice-over started.
    std::string voiceoverUrlLast;
};

// The base of every task screen. It lives on the engine object of the task shown, under the
// object carrying the task's CurrentTask component, and the lesson player drives it in one
// order: creation (the load watchdog starts), InitCurrentTask (bind), LoadTaskAreas, SetTask,
// RunTaskSafe → RunTask once, UpdateHelper each frame and NotifyOnNewAnswerGiven on answers,
// then BeforeLeavingTask, SaveResult, StopTask and BeforeDestroyTaskObj. A screen under a
// parent named "PreviewTask" is a preloaded next task: it stays paused until swapped in.
//
// Hooks are virtual with the documented base behaviour; a task type overriding one calls the
// base where it needs it. Routines belong to the screen and end with it. What the screen asks
// of the lesson player (navigation, bar, done panel, pause menu) goes through the events of
// TaskScreenEvents. The task model is the lesson's; the stored result (`result`) is
// LessonResult's; the screen owns only the objects it builds under its own object. Failures
// never leave the screen as errors: they are logged, or end the task through Quit.
// Sizes are scene units, H and W the screen height and width, p the padding unit.
class TaskScript : public TaskScreen
{
    static inline TaskScriptShared shared;

public:
    // Seconds of delay before moving forward.
    static constexpr int DELAY_TILL_FWD_WO_TIMER = -1;
    static constexpr int DELAY_TILL_FWD_IMMEDIATE = 0;
    static constexpr int DELAY_TILL_FWD_AFTER_TOUCH = 5;
    static constexpr int DELAY_TILL_FWD_SHORT = 15;
    static constexpr int DELAY_TILL_FWD_MEDIUM = 30;
    static constexpr int DELAY_TILL_FWD_LONG = 60;
    static constexpr int DELAY_TILL_FWD_XL = 120;
    static constexpr int DELAY_TILL_FWD_XXL = 1200;
    static constexpr float PERCENT_WIDTH_TO_MOVE_IN = 0.3f;
    static constexpr float PERCENT_HEIGHT_TO_MOVE_IN = 0.075f;
    // Load watchdog, seconds of scaled time (the longer one after the welcome scene).
    static constexpr float loadWatchdogDelay = 12.0f;
    static constexpr float loadWatchdogDelayAfterWelcome = 20.0f;
    // The longest the areas wait for the task's background picture, seconds; the watchdog
    // never ends a task while that wait runs.
    static constexpr float backgroundWaitLimit = 30.0f;
    // How long the waiting run waits for the task to be set, seconds of frame time.
    static constexpr float runTaskSafeLimit = 10.0f;
    // Frames the done checks wait at most for answer sounds and animations.
    static constexpr int answerWaitFrameLimit = 5000;

    enum class ScreenType
    {
        task = 0,
        LessonInfo = 1,
        ResultInfo = 2,
    };

    // Called once the screen areas are built, with the built copy of the task's areas (their
    // rects converted to scene units, oArea the built object) and no background collider.
    using TaskAreas =
        std::function<void(std::vector<Task::Area>& areas, engine::BoxCollider* backgrCollider)>;

    // ---- shared state ----
    static inline bool& newDoneButtonStyle = shared.newDoneButtonStyle;
    static inline std::vector<float>& logTimeouts = shared.logTimeouts;
    static inline std::string& voiceoverUrlLast = shared.voiceoverUrlLast;
    // The waits of the first branded edition.
    static void UseBrandedTimeouts() { shared.logTimeouts = {60.0f, 120.0f}; }
    static void ResetForTests() { shared = TaskScriptShared(); }

    TaskScript();
    ~TaskScript() override;

    // ---- creation (the engine's step; task types use InitOnAwake) ----
    void Awake() final;

    // ---- the overridable operations ----
    void OnLowMemory() override;
    virtual void InitOnAwake();
    void StopTask() override;
    virtual void RunTask(bool isNavigationEnable = true);
    virtual void RunAnimOnStart();
    virtual void OnExitTask() {}
    virtual void ShowShareDialogForPicture(bool isAfterGoFwd = true) {}
    virtual bool AnimHelper();
    virtual void AddBibleHintPanel(bool withLessonTitle = false, bool scrollToPart = false,
                                   bool autoShow = false);
    virtual void OnInterruptHelper() {}
    virtual void ShowHint(engine::Vec3 startPos, engine::Vec3 endPos, float delay = 1.0f,
                          float hiddeDelay = 2.5f, bool hideIfShown = false);
    virtual void StartTaskHintsEffect(float delay = 0.0f) {}
    virtual void ShowFirstHelpEffect(float delay = 0.0f) {}
    virtual void DoEffectsOnDoneTask(bool isResultLoading);
    virtual void OnDonePanelHidden() {}
    virtual void OnDoneButtonClick(bool isDone) {}
    virtual void OnClickCheckMarkBtn() {}
    virtual void ShowHelper(bool isHint = false);
    // SaveResult (TaskScreen): task types build their result and call SaveCurrentResult.
    virtual void BeforeLeavingTask();
    virtual void SaveCurrentResult(std::unique_ptr<TaskResult> newResult);
    virtual void SetPause(bool value);
    virtual bool NextSlide() { return false; }
    virtual bool PrevSlide() { return false; }

    // ---- lifecycle ----
    // Binds the screen to the task of the CurrentTask component on its parent; without one
    // the task is ended (Quit) and null returned.
    Task* InitCurrentTask();
    // The task type's content is built: the screen becomes ready (in preview mode, paused).
    void SetTask();
    // Runs RunTask once the task is set and no encouragement or answer voice-over plays, for
    // at most runTaskSafeLimit seconds.
    void RunTaskSafe(bool isNavigationEnable = true);
    // False on the first call (counting the run), true with a warning on later ones.
    bool isTaskRun();
    // Ends a task that could not be loaded: stored as not done, an error dialog, the lesson
    // moves on when it is closed. Once per screen: a later call (an error callback firing
    // again) does nothing, so the dialog and the forward come once.
    void Quit();
    void StopCheckForTaskSetCo();
    // The star and diamond counters for the task: shown on new scores (never in movie mode);
    // in the new navigation the star counter starts hidden.
    void SetScorePanels(bool isForceHide = false);
    void HideLoadingIndicator(bool isPause = false);
    void ShowLoadingIndicator();
    // The screen's object hangs under a parent named "PreviewTask".
    bool PreviewMode() const;
    void SaveLastTaskId();
    void SetBgMusic();
    // The check box "CheckBoxWithLabel" under the screen (0.95 screen widths by 45) that keeps
    // the chosen music playing instead of each lesson's own: it shows the stored flag
    // PelluviaController::ForceBgMusicFlag and its toggles store it. A music scene places it a
    // little lower. Null without a world.
    CheckBoxWithLabel* CreateBgMusicCheckBox(bool isMusicScene = false);
    // Stores the flag as isCheck when it is the force-music flag; any other flag is ignored.
    static void OnToggleSomeCheckBox(bool isCheck, const std::string& flag);
    void OnEndAnimOfStart();
    // Clean-up before the task object goes; nothing in preview mode.
    void BeforeDestroyTaskObj();
    virtual void OnDestroyTask() {}
    virtual void PreloadNextTask() {}
    // The task's voice-over could not play (its file is missing or unreadable): a screen that
    // waits for it gives the child what would follow its end.
    virtual void OnVoiceoverCannotPlay() {}
    int GetDefTimeTask() const { return DELAY_TILL_DEFAULT_TASK; }
    void ReplayDialogClick(int btnId);
    void OnErrorDialogClick(int btnId);

    Task* CurrentTask() const { return currentTask; }
    void SetCurrentTask(Task* task) { currentTask = task; }
    bool IsPaused() const { return pause_; }
    bool IsLoaded() const { return loaded; }
    bool IsTaskSet() const { return isTaskSet; }
    // The hand now shown is a hint bought from the hints panel (ShowHelper(true)).
    bool IsHandHint() const { return isHandHint; }
    int RunCount() const { return runCount; }
    ScreenType GetScreenType() const { return screenType; }
    TaskResult* Result() const { return result; }

    // ---- answers, done state and forwarding ----
    void NotifyOnNewAnswerGiven(bool isAllAnswerFinish, bool isResultLoading = false);
    int SelectedAnswCount() const { return selectedAnswCount; }
    // Answers given: stores ceil(value / answCountCoef), at most the task's answer stars; a
    // coefficient of 0 or less counts as 1.
    void SetSelectedAnswCount(int value);
    void SetViewed();
    void SetResultStatus();
    void CheckDoneWithDelay(bool isResultLoading, bool isClickBtn = false, bool isDoneAfterDelay = false);
    void StopCheckDoneWithDelayCo();
    void ShowDonePanel(bool isShowStarAnim = false, bool isFail = false, bool isShowReward = false,
                       bool isGirlSpine = false);
    void StopShowDonePanel();
    void OnDonePanelShown();
    void OnNaviPanelHidden();
    void OnChangeStateOfDoneButton(DraggingHandler::StateOfShow state);
    void OnDoneButtonEvent(bool isDone);
    void TryForwardNextTask();
    void StopForwardNextTask();
    void OnTaskFinishEffect(bool value);
    // Stops the screen's flying stars, then lets new ones fly from under parentTransf (the root
    // component's object when null) across the screen towards the star counter: particles of
    // "Textures/star", the lesson-finished sound, a 2.5 s sweep; the effect is gone after 3 s.
    void EffectStarsFly(engine::Object* parentTransf = nullptr);
    // Pauses (true) or resumes (false) the flying stars; their 3 s keep running while paused.
    void DoPauseEffects(bool value);
    // Stops and removes the flying stars.
    void DoStopEffects();
    // The flying stars' object while they fly, else null.
    engine::Object* StarsEffectObject() const;
    void CreateAnswerItem();
    void RefreshAnwrItemsSelected(bool isDone);
    // The lesson progress bar in the top bar: starred tasks as parts, the Done ones filled.
    void SetProgressOnStart();
    void SetAnswerCorrect(int correctAnswerCount);
    // The answer-stars row under the top bar (new navigation), or null.
    AnswerItems* AnswerItemsRow() const { return answerItemsAreaScrt.Get(); }
    TaskResult::Status CurrStatusFromResult() const { return currStatusFromResult; }
    bool ShowStarScoreOnExit() const { return bShowStarScoreOnExit; }
    void SetShowStarScoreOnExit(bool value) { bShowStarScoreOnExit = value; }
    engine::Vec2 AnswerAreaSize() const { return answerAreaSize; }
    bool IsForwardPending() const { return forwardCoroutine.IsRunning(); }
    bool IsDoneCheckPending() const { return checkDoneWithDelayCo.IsRunning(); }

    // ---- result, stars and diamonds ----
    void AddTaskAdditionalScore(int value);
    int TaskAdditionalScore() const { return taskAdditionalScore; }
    int TaskAdditionalScoreForGlobal() const { return taskAdditionalScoreForGlobal; }
    void SetTaskAdditionalScoreForGlobal(int value) { taskAdditionalScoreForGlobal = value; }
    bool ShowCrystallScoreOnExit() const { return bShowCrystallScoreOnExit; }
    void SetShowCrystallScoreOnExit(bool value) { bShowCrystallScoreOnExit = value; }
    int GetTaskPoints() const;
    void AddAdditionalPointsScore(int score, bool isAnimEffect = false);
    // Whether "tasks_dimond_shown" holds the task id as one of its ";"-separated ids.
    static bool IsDiamondGranted(std::string_view grantedIds, int taskId);

    // ---- hints, idle hand and voice-over ----
    void InitTaskHints();
    void ResetTimers();
    void SetCorrectnessTimer();
    void StopHintHelper();
    // Task types call it once per frame.
    void UpdateHelper(bool isCanInit = true);
    bool isNeedShowHandOrHintOnStart(bool isHint, bool isSaveResult);
    void SetHandHelperDefPos(engine::Vec3 pos) { hangHelperFinishPosition = pos; }
    bool HandHelperHelps(engine::Vec3 pos, bool isBibleHintPanel = false);
    void StartAutoTestByHelper();
    void EndAutoTestByHelper();
    void OnSimulationInterrupt();
    void StopShowHintWithDelay();
    void OnClickOkTaskMessageBox(std::string_view modeStr);
    void OnCloseTaskMessageBox(std::string_view modeStr);
    void OnChangeStateOfHintsPanel(DraggingHandler::StateOfShow state);
    void HintRequested(std::string_view hintType);
    void ShowBiblePanel(bool extend = false);
    void playVoiceover4Answer(const std::string& audioPath);
    bool isEncouragePlaying() const;
    bool isAnswerPlaying() const;
    // The mouth shape at `time` seconds of the voice-over; "" when none changes.
    std::string GetVoiceOverWordsAnim(float time);
    static std::string GetSpeakAnim(char16_t speakCh);
    bool IsShownHintsPanel() const { return isShownHintsPanel; }
    const std::u16string& HintText() const { return hintText; }
    const std::u16string& BibleHintText() const { return bibleHintText; }
    float TimeForHintHelper() const { return timeForHintHelper; }
    float TimerForHintHelper() const { return timerForHintHelper; }
    float TimeToHintPingPong() const { return timeToHintPingPong; }
    bool IsHintButtonPingPong() const { return isHintButtonPingPong; }
    bool IsHelperArmed() const { return bActivateHelper; }
    bool IsHelperAnimated() const { return isHelperAnimated; }
    bool IsAutoTestingByHelper() const { return isAutoTestingByHelper; }
    bool IsHintPending() const { return ShowHintWithDelayCo.IsRunning(); }
    MessageBox* TaskMessageBox() const;
    int BibleHintHelpsCount() const { return bibleHintHelpsCount; }
    // The Bible panel's icon was pulled: 10 stops the idle help pointing at it.
    void SetBibleHintHelpsCount(int value) { bibleHintHelpsCount = value; }

    // ---- screen areas ----
    void LoadTaskAreas(TaskAreas callback);
    engine::Routine CoLoadTaskAreas(TaskAreas callback);
    void CreateTaskAreas(std::vector<Task::Area>& areasData,
                         const std::vector<std::shared_ptr<engine::Texture>>& areaBgTextures);
    engine::Object* CreatePelSpriteArea(const std::string& areaName, const Task::Area& areaData,
                                        float yOffset, const engine::Color& spriteColor);
    // The task's areas, nullptr before they are built and once a screen has destroyed them.
    engine::Object* HeaderArea() const { return oHeaderArea.Get(); }
    engine::Object* WorkArea() const { return oWorkArea.Get(); }
    engine::Object* WorkArea2() const { return oWorkArea2.Get(); }
    float WorkAreaTopYpos() const { return workAreaTopYpos; }
    engine::Vec2 BubleAreaSize() const { return bubleAreaSize; }
    // Scene units from the window's side to the inner edge of the older look's corner counters
    // (diamonds, stars) that stand over the title band; 0 in the top-bar style or without them,
    // at most a quarter of the window's width.
    static float CornerCountersReach();
    // The speech bubble of the title area, or null.
    BubbleUI_Script* TitleBubble() const;
    // Strip kept free above the areas for the answer stars (scene units).
    float AnswerAreaHeight() const { return answerAreaHeight; }

    // ---- fields task types set and the lesson player reads ----
    int DELAY_TILL_DEFAULT_TASK = DELAY_TILL_FWD_SHORT;
    bool isStatusDone = false;
    engine::Object* currentTaskObj = nullptr;
    TaskBehaviour* currentTaskBehaviour = nullptr;
    std::u16string sTitle;
    bool isShowFinishEffect = true;
    int answerGotoTaskId = -1;
    int minAnswerCount = -1;
    bool enableSpeakAnim = false;
    bool isShowNaviPanelOnDone = true;
    bool isAutoPlayEnabled = false;
    bool autoShowBiblePanel = false;
    bool isAnswerAnimationPlaying = false;
    bool isAnswerVoiceoverPlaying = false;
    bool forceHintHide = false;
    bool forceNotToPlayVoiceover = false;
    bool forceHideDonePanelForOldNav = false;
    bool showDonePanelDelayedForOldNav = false;
    float forwardEffectDelay = 0.0f;
    float donePanelShowDelayDef = 0.9f;
    float donePanelShowShortDelay = 0.2f;
    float panelHeightMin = 0.0f;
    float answerAreaHeight = 0.0f;
    engine::Vec3 posMouse{0.0f};
    engine::Vec3 posDrag{0.0f};

protected:
    // A screen that runs the hand itself as a hint marks it so, as HandHelperHelps does.
    void MarkHelperAnimated() { isHelperAnimated = true; }
    // Starts the forward button's countdown of `seconds` (counted while the screen is not
    // paused), which marks the task viewed at its end unless `viewedAtEnd` is false.
    void StartForwardTimer(float seconds, bool viewedAtEnd = true);
    // Stops (true) or restarts the forward button's countdown where it stands, the ring on the
    // button with it, apart from the lesson's pause; a new countdown starts unpaused.
    void SetForwardTimerPaused(bool value);

    // A behaviour adds the screen to a new object before it hangs that object under the task's
    // object. From InitOnAwake: true when the task is not there to bind yet, and the screen's
    // build is then pending until its first frame.
    bool DeferCreationUntilUnderTask();
    // From Start: true once, when the build was deferred; the screen builds now.
    bool TakePendingCreation();
    // A screen without a task model (the lesson information and result screens) counts as set
    // once it is built, so that RunTaskSafe runs it.
    void MarkTaskSet() { isTaskSet = true; }
    // Plays the task's voice-over (the lesson's without a task) once its source is there,
    // waiting up to 3 s for it (15 s when everything loads from the web); a source that cannot
    // play is dropped with a warning.
    engine::Routine PlayTaskVoiceoverIe();

    ScreenType screenType = ScreenType::task;
    bool pause_ = false;
    bool loaded = false;
    TaskResult* result = nullptr;

private:
    bool isCreationPending = false;

    engine::Routine CheckForTaskSet();
    engine::Routine RunTaskSafeIe(bool isNavigationEnable);
    engine::Routine ForwardTimerIe(float seconds, bool viewedAtEnd);
    engine::Routine CheckDoneWithDelayIe(bool isResultLoading, bool isClickBtn, bool isDoneAfterDelay);
    engine::Routine WaitingToSetDonePanel(bool value, float delay);
    engine::Routine ForwardIe(bool toResults);
    engine::Routine EffectStarsFlyCo(engine::Handle<engine::Object> parentTransf);
    engine::Routine AddAdditionalPointsScoreIe(int score, bool isAnimEffect);
    engine::Routine ShowHintWithDelay(engine::Vec3 startPos, engine::Vec3 endPos, float delay,
                                      float hiddeDelay);
    engine::Routine CheckAnswerVoiceoverPlay(float duration);
    engine::Routine HandHelperAnimFinishIe();
    engine::Routine EndAutoTestIe();
    engine::Routine FlyDiamondsIe(int maxDiamondsCount, engine::Vec3 locPos);

    void FinishForwardTimer(bool withPulse);
    void SetCorrectState(bool isAllAnswerFinish, bool isResultLoading);
    void CancelWaitingToSetHintsPanelDoneDelayed();
    void ShowReplayDialog();
    void GrantOneTimeDiamonds();
    void BuildTitleBubble(engine::Object& header, const Task::Area& area, const engine::Color& color);
    void StoreUnloadedResult(std::unique_ptr<TaskResult> quitResult);
    static void AddToLanguageDiamonds(int value);
    // The task has a background picture that is still loading.
    bool IsBackgroundLoading() const;
    void StopHandIfAnimating();
    void OnHandHelperAnimFinish();
    void UpdateHintButtonTimer(const TaskScreenEvents::Scene& scene);
    void UpdateIdleHandTimer(const TaskScreenEvents::Scene& scene);
    bool IsSystemLesson() const;
    bool HasBiblePanel() const;
    // The number of the task's lesson, "0" without a task or lesson.
    static std::string LessonLabel(const Task* task);
    float RealTime() const;

    bool isTaskVoiceoverPausing = false;
    // The task's own hint message panel, pending or shown.
    engine::Handle<MessageBox> taskMessageBox;
    bool isTaskSet = false;
    bool isRewardWasShown = false;
    bool isLeavingTask = false;
    // Set by StopTask: the screen is being left and never runs again, since the stored result
    // it reads may already be gone (a run asked by a routine of one of its widgets comes late).
    bool isStopped = false;
    // Quit has ended this screen's task.
    bool hasQuit = false;
    int runCount = 0;
    TaskResult::Status currStatusFromResult = TaskResult::Status::Opened;
    int taskAdditionalScore = 0;
    int taskAdditionalScoreForGlobal = 0;
    bool bShowStarScoreOnExit = false;
    bool bShowCrystallScoreOnExit = false;

    std::u16string hintText;
    std::u16string bibleHintText;
    bool bActivateHelper = false;
    bool isHelperAnimated = false;
    bool isHandHint = false;
    engine::Vec3 hangHelperFinishPosition{0.0f};
    float timeToHintPingPong = 0.0f;
    float timerHintPingPong = 0.0f;
    bool isHintButtonPingPong = false;
    bool isSetCorrectAswr = false;
    float timeForHintHelper = 0.0f;
    float timerForHintHelper = 0.0f;
    bool isShownHintsPanel = false;
    bool isHintsPanelHiddenLast = true;
    bool isAutoTestingByHelper = false;
    bool isAnswerGiven = false;
    int logTimeoutsIdx = 0;
    int bibleHintHelpsCount = 0;
    float voiceoverStartedTime = -1000.0f;
    std::string animNamePrev;

    bool isDoneButtonShown = false;
    engine::Vec2 answerAreaSize{0.0f};
    engine::Handle<AnswerItems> answerItemsAreaScrt;
    bool wasSelectAnswerItemPoints = false;
    int itemSelectedCount = 0;
    int itemSelectedCountPrev = -1;
    bool forwardTimerRunning = false;
    bool forwardTimerPaused = false;
    bool forwardTimerExists = false;
    bool isAreasLoading = false;

    engine::Handle<engine::Object> oHeaderArea;
    engine::Handle<engine::Object> oWorkArea;
    engine::Handle<engine::Object> oWorkArea2;
    float workAreaTopYpos = 0.0f;
    engine::Vec2 bubleAreaSize{0.0f};
    engine::Handle<BubbleUI_Script> titleBubbleScript;
    std::vector<engine::Handle<engine::Object>> diamondsObj;
    std::unique_ptr<engine::AudioClip> answerClip;

    engine::RoutineHandle CheckForTaskSetCo;
    engine::RoutineHandle RunTaskSafeCo;
    engine::RoutineHandle forwardTimerCo;
    engine::RoutineHandle forwardCoroutine;
    engine::RoutineHandle EffectTaskCoroutine;
    engine::Handle<CustomParticles> customParticles;
    engine::Handle<engine::Object> oStarsEffect;
    engine::RoutineHandle checkDoneWithDelayCo;
    engine::RoutineHandle waitingCoroutine;
    engine::RoutineHandle ShowHintWithDelayCo;
    engine::RoutineHandle playVoiceCoroutine;
    engine::RoutineHandle CheckAnswerVoiceoverPlayCo;
    engine::RoutineHandle OnHandHelperAnimFinishCo;
};

} // namespace pelluvia
