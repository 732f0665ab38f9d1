#pragma once

#include "app/PelluviaBehaviour.h"
#include "app/TransitionMode.h"
#include "content/tasks/BackgroundImage.h"
#include "player/LessonPlayerEvents.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class DownloadScript;
class Lesson;
class Task;
class TaskScreen;
class TaskScript;

// The screen on which a lesson is played. The root component creates it (CreateInstance) when
// the child opens a lesson and destroys it (DestroyInstance) on leaving. It reads the lesson
// document, restores or creates the lesson's result, builds the navigation bar, the lesson
// navigation and the empty "Task" object, and shows exactly one of three contents: the lesson
// information screen, a task, or the lesson result screen. It loads and starts tasks (one
// start at a time, with a 120 s watchdog), saves task and lesson results whenever a task is
// left, keeps the stars reaching the language total once per task, and serves deep links into
// a lesson. One instance, held in PelluviaController::_LessonScene; the lesson belongs to the
// catalogue (shared), the task models to the lesson, the task screens to the "Task" object.
// Document reads call back later on the main thread; a scene destroyed meanwhile builds
// nothing. Main thread only.
// The not-done tasks of one lesson visit in an automatic test: task id to task type.
using NotDoneTasks = std::map<int, std::string>;

class LessonScene final : public PelluviaBehaviour
{
public:
    // The longest wait for a task screen to set itself (seconds of frame time).
    static constexpr float taskLoadLimit = 120.0f;

    // Creates "LessonScene" under parentTrf for the current lesson and starts it.
    static LessonScene* CreateInstance(engine::Object& parentTrf, bool isSystemLesson);
    // Leaves the running task and destroys the scene and its navigation; nothing without one.
    static void DestroyInstance(bool cleanFlags);
    static LessonScene* Get();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- queries ----
    bool ShowingTask() const;
    bool ShowingLessonInfo() const;
    bool ShowingResult() const;
    bool LoadingTask() const;
    bool IsTaskObj() const { return ShowingTask(); }
    // The running task screen (or the information or result screen) of the lesson, or null.
    TaskScreen* GetCurrentTaskScript() const;
    TaskScript* CurrentScript() const;
    engine::Handle<TaskScript> LessonScreen() const { return lessonScreen; }
    void SetLessonScreen(engine::Handle<TaskScript> screen) { lessonScreen = screen; }
    engine::Object* TaskObject() const;
    bool IsSystemLesson() const { return isSystemLesson; }
    // Done tasks among the lesson's counted tasks (those that show a star and keep a result);
    // allCount receives the number of counted tasks.
    int DoneTasksCount(int& allCount) const;

    // ---- screens and tasks ----
    void ShowLessonInfo(TransitionMode transitionMode);
    void ShowResult(TransitionMode transitionMode);
    // The routine switching to the information or result screen has not finished; the task
    // being left still shows until then.
    bool IsShowingScreen() const { return doShowCo.IsRunning(); }
    void StopShowingScreen();
    void StartLesson(bool bForce);
    engine::Routine StartTask(int taskIdx, TransitionMode transMode, bool isShowNaviPanelOnDone);
    void StopTaskStarting();
    // The lesson is being left: a task being started stops and no task is built from here on.
    void StopTasksForLeaving();
    engine::Routine HideTransitionScreen(float duration);
    void CleanupResultInfo();
    // The player makes no preview task, so there is none to clean up.
    void CleanupPreviewTask() {}
    void SetPauseTask(bool value);
    void PlayLessonBackgrdMusic(const std::string& lessonMusicName);
    void InitPauseMenu();

    // ---- leaving a task and saving ----
    void CleanupTask(bool isTaskReplay);
    void BeforeLeavingTask(bool isShowScore);
    void BeforeLeavingLesson();
    void UpdateScoreAndPanels(TaskScript* taskScript, bool isAmimate, bool forceNotShow);
    int SaveTaskGroupResult(Task& task, TaskScript& taskScript);
    static void SaveTaskScoreToTotal(Task& task);
    void OnApplicationStateChange(bool isBackground);

    // ---- visited tasks ----
    void TasksStackPush(int taskId);
    // Drops the task now shown and returns the one before it; -1 when none.
    int TasksStackPop();

    // ---- deep links ----
    // The catalogue at lessonsJsonPath read; the callback gets lesson lessonNum or null.
    static void GetSpecificLesson(const std::string& language, const std::string& lessonsJsonPath,
                                  int lessonNum, std::function<void(std::shared_ptr<Lesson>)> callback);
    // The road of a link that names a language and a level: the language must be one of the
    // known ones and the level a whole number before a catalogue path is built from them;
    // false, with nothing read and no callback, when either is refused.
    static bool GetSpecificLessonFromLink(const std::string& language, const std::string& levelText,
                                          int lessonNum,
                                          std::function<void(std::shared_ptr<Lesson>)> callback);
    static std::shared_ptr<Lesson> GetLessonsJsonDownloaded(const std::string& language,
                                                            const std::optional<std::string>& json,
                                                            const std::string& lessonsJsonPath,
                                                            int lessonNum);
    void GetLessonsJson(const std::string& lessonsJsonPath, int lessonNum);
    void LessonsJsonDownloaded(std::shared_ptr<Lesson> found);
    void JumpToTask(const std::optional<std::string>& json);
    void GetLessonJsonAndJumpToTask();

    // The missing-result dialog's buttons: 0 a fresh result, 1 home.
    void ResultDialogClick(int btnId);

    // ---- state read by the rest of the player ----
    std::shared_ptr<Lesson> lesson;
    // Set when the lesson's result was made anew; the lesson information screen clears it.
    bool isCreateNewResult = false;
    bool bEffTransition = true;
    bool isRegularLessonCreated = false;
    int lastAllAdditionalScore = 0;
    int lastCurrLessonScore = 0;
    // Engine time (scaled seconds) when the lesson started; the result screen's time on the
    // lesson counts from it.
    double lessonStartTime = 0.0;
    // This visit's table; the automatic test keeps this same table under the lesson's number.
    std::shared_ptr<NotDoneTasks> notDoneTasksAutoTestList = std::make_shared<NotDoneTasks>();
    // Ids of this visit's tasks whose content could not be opened.
    std::vector<int> unopenedTaskIds;
    int taskIdxPrev = -1;
    bool isSaveResult = true;
    bool isPrevResultScene = false;
    engine::Handle<engine::Object> systemSceneBackGrdObj;

private:
    void RunCreationSteps(bool isSystemLesson);
    bool CheckLessonResult();
    void InitializeScene();
    void InitSceneObjects();
    void DoStartLesson();
    void ConnectRequests();
    void OnLessonJson(const std::optional<std::string>& json);
    void ReadLessonJsonForJump();
    engine::Routine StartLessonIe();
    engine::Routine DoShow(bool isResult, TransitionMode transitionMode);
    engine::Routine DoStartTask(int taskIdx, TransitionMode transMode, bool isShowNaviPanelOnDone);
    engine::Routine DoLoadingTask(int taskIdx, bool woTransition, float delay, bool isShowNaviPanelOnDone);
    void GoHomeWithMessage(const std::string& message);
    void ReleaseUnusedResources();

    bool isSystemLesson = false;
    engine::Handle<TaskScript> lessonScreen;
    engine::Handle<engine::Object> taskObj;
    engine::Handle<engine::Object> scrShotSprite;
    std::stack<int> tasksStack;
    bool isLoadingTask = false;
    bool isLeaving = false;
    engine::RoutineHandle doStartTaskCo;
    engine::RoutineHandle doLoadingTaskCo;
    engine::RoutineHandle doShowCo;
    engine::Handle<DownloadScript> downloadScript;
    LessonPlayerEvents::JumpTarget jumpTarget;
    int appStateSubscription = -1;
    bool requestsConnected = false;
    // Old style: the transition's first part ended; the loading continues with this task.
    int pendingTaskIdx = -1;
    // The record behind the shared background the old style's transitions show.
    std::unique_ptr<BackgroundImage> sharedBackground;
};

} // namespace pelluvia
