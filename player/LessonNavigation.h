#pragma once

#include "app/PelluviaBehaviour.h"
#include "app/ShowDoneMode.h"
#include "app/TransitionMode.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Lesson;
class Task;
class TaskScript;

// Decides, while a lesson plays, which task comes next and how the change looks: relevance
// (optional, invisible and group-member tasks are skipped), answer and group jumps, prerolls
// and postrolls, movie mode, one task change at a time (new navigation style: requests during
// a change are dropped; old style: a new request replaces the running one); the done check,
// replays, going to the results, home and the next lesson, and the pointing hand at the
// forward button. One instance ("LessonNavigation", under the lesson scene), held in
// PelluviaController::_LessonNavigation. Task indexes are indexes into the lesson's task list;
// -1 or less stands for the information screen, the task count or more (and
// resultScreenTaskIdx) for the result screen. Routines are owned by this component and end
// with it. Main thread only.
class LessonNavigation : public PelluviaBehaviour
{
public:
    static constexpr int resultScreenTaskIdx = 100000;

    // The singleton, created with its object on first use.
    static LessonNavigation& Instance();
    static bool IsInstance();
    static void DestroyInstance();

    void Awake() override;
    void OnDestroy() override;

    // Places the object under the parent and disables the bar's buttons.
    void Init(std::shared_ptr<Lesson> playedLesson, engine::Object& parent);

    // ---- relevant tasks ----
    int GetNextRelevantTask(int taskIdx, bool isMovie) const;
    // The next relevant index, or resultScreenTaskIdx past the last starred task.
    int GetNextRelevantTask(int taskIdx) const;
    int GetPrevRelevantTask(int taskIdx, bool isHasThumbnail) const;
    bool isTaskRelevantLastByIdx(int idx) const;
    // The next task is the last relevant one and is not a postroll, or is a postroll not
    // viewed yet.
    virtual bool isNextPostrollLastAndNotViewed() const;
    std::vector<int> GetTasksListForThumnails() const;
    // Some task lies on the lesson's main road. A lesson without a starred task (refused tasks'
    // error screens, a lone web page or slide that gives no star) still opens it.
    bool HasRelevantTask() const;
    int GetTaskIdxLastForThumnails() const;
    bool IsAnyViewedTask() const;

    // ---- moves ----
    void GoForward(bool isForce);
    void GoBack();
    void GoToTask(int inxTask, bool isSaveResult, bool isThmbnailEffect, TransitionMode transMode,
                  bool isShowNaviPanelOnDone);
    bool IsTaskChangeRunning() const { return goToTaskCoId.IsRunning(); }
    bool IsRewardSequenceSet() const { return rewardSequenceSet; }

    // ---- done check, replays, leaving ----
    void CheckDone(bool isResultLoading, TaskScript& taskScript);
    void OnClickPauseButton(bool isPause, TaskScript* taskScript);
    void StopRewardAndDonePanelCo();
    void ShowReplayDialog(int taskIdx);
    void ReplayDialogClick(int buttonId);
    void GoReplayTask(int taskIdx);
    void GoReplayLesson();
    void GoToAccount();
    void GoToResults();
    void GoHome();
    void GoNextLesson();
    static bool IsGoodLessonToGoToNext(Lesson* next);

    // ---- pointing hand and bar buttons ----
    void AnimHelperToFwd(float delay, bool isGoHome);
    void AnimHelperToHome(float delay) { AnimHelperToFwd(delay, true); }
    void AnimHelperToFwdStop();
    void ShowTextHint();
    void ShowHintsPanel();
    // Opens the running animated story's settings dialog (a plain story only).
    void ShowTaskSettings();
    // Old style's pause menu; the new style has none (its panel stands in for the query).
    void ShowPauseMenu(bool show);
    bool IsPauseMenuShown() const;
    void MuteAllAudio(bool value);
    void SetScrShotThumbMode(bool value) { setScrShotThumbMode = value; }

    // ---- state read by the rest of the player ----
    std::shared_ptr<Lesson> lesson;
    // The script of the running task: set once it has loaded, cleared when it is left.
    engine::Handle<TaskScript> currentTaskScrpt;
    int taskIdxForReplay = -1;
    // The reward-and-done sequence; stays set after it ended until the overlay hides.
    engine::RoutineHandle ShowRewardAndDonePanelCo;
    bool isCheckDone = false;
    bool isReplay = false;
    int iTaskCurrentIdxLast = 0;
    std::string sDialogName;

    // While a video screen holds the screen in landscape: restarts the portrait routine and
    // returns when it has ended (at most 1000 frames). Otherwise ends at once.
    engine::Routine ReturnToPortrait();

private:
    engine::Routine GoToTaskCo(int inxTask, bool isSaveResult, bool isThmbnailEffect,
                               TransitionMode transMode, bool isShowNaviPanelOnDone);
    engine::Routine ShowTransitionAnimIe(int inxTask, bool isThmbnailEffect, TransitionMode transMode,
                                         bool isSaveResult);
    engine::Routine GoHomeIe();
    engine::Routine AnimHelperToFwdIe(float delay, bool isGoHome);
    engine::Routine SetPartraitIe();
    // Starts the reward sequence into ShowRewardAndDonePanelCo; false without an overlay.
    bool StartRewardSequence(ShowDoneMode mode, TaskScript* taskScript, int endTaskIdx);
    engine::Routine RunRewardSequence(engine::Routine sequence);
    void ConnectRequests();
    bool IsRelevant(const Task& task) const;
    Task* TaskAt(int idx) const;
    int TaskCount() const;
    // The running task's model, or null.
    Task* RunningTask() const;
    bool IsNaviPanelShown() const;
    // Takes points off the language's star total and shows the new total.
    static void TakeOffStars(int points);
    void DeleteOwnChatMessages(int taskId) const;

    engine::RoutineHandle goToTaskCoId;
    engine::RoutineHandle ShowTransitionsAnimCo;
    engine::RoutineHandle SetPartraitCo;
    engine::RoutineHandle StartTaskCo;
    engine::RoutineHandle GoHomeCo;
    engine::RoutineHandle AnimHelperToFwdCo;
    bool setScrShotThumbMode = false;
    // ShowRewardAndDonePanelCo is set (until StopRewardAndDonePanelCo), also after it ended.
    bool rewardSequenceSet = false;
    // AnimHelperToFwdCo is set; a hand that could not show keeps it set until the task is left.
    bool animHelperToFwdSet = false;
    bool goHomeRunning = false;
};

} // namespace pelluvia
