#pragma once

#include "app/PelluviaBehaviour.h"
#include "player/LessonScene.h"

#include "engine/core/Handle.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

class AutoTest;
class Task;
class TaskScript;

// The records of the automatic test that outlive its component: after the test is switched
// off they stay until it is switched on again, so its report can still be sent.
struct AutoTestState
{
    engine::Handle<AutoTest> instance;
    // Per lesson number: its not-done tasks, task id to task type (enumeration order = keys).
    // The lesson scene's own table of its visit (LessonScene::notDoneTasksAutoTestList), stored as
    // the same object, so tasks it notes later show here too; a new visit's table replaces it.
    std::map<int, std::shared_ptr<NotDoneTasks>> notDoneLessonAutoTestList;
    // Tries used per lesson number.
    std::map<int, int> tryCountListOfAutoTest;
    // Lesson numbers and task ids met during the test.
    std::vector<int> lessonsList;
    std::vector<int> tasksList;
    // Languages visited in this cycle (short codes).
    std::vector<std::string> langugesList;
    std::vector<int> failedLessonsList;
    std::vector<int> failedTasksList;
    std::vector<std::string> failedLanguagesList;
    // Seconds of AppRoot::AppTimeActive.
    float testStartTime = 0.0f;
    float testEndTime = 0.0f;
    // Seconds since 1970-01-01 UTC.
    std::int64_t testStartTimeUnix = 0;
    int testNumber = 0;
    int testEventNumber = -1;
    bool isInterupt = false;
};

// The referee of the automatic test: while the pointing hand plays each task's own
// demonstration (TaskScript::StartAutoTestByHelper), it watches the running task against its
// time limit, restarts a hand that stopped, counts tries per lesson, keeps the lists of
// not-done tasks and of failed tasks, lessons and languages, moves a stuck task on, takes
// screenshots, sends reports and decides at the end of a cycle over the languages whether to
// switch language, restart or stop.
//
// One component at most, on the root object (PelluviaController::mainScript), created by
// Instance and destroyed when the test is switched off; the records live in `state`. Only in
// developer builds (kDeveloperBuild): elsewhere SwitchAutoTest does nothing and Instance
// creates nothing. Times are seconds of AppRoot::AppTimeActive unless said otherwise. Main
// thread only.
class AutoTest final : public PelluviaBehaviour
{
public:
    enum class TestReportType
    {
        final = 0,
        screenshot = 1,
        part = 2,
    };

    struct FailedTestData
    {
        std::string LessonsSeq;
        std::string TasksSeq;
        std::string TaskTypesSeq;
        std::string LessonsTotal;
        std::string TasksTotal;
    };

    // A report's fields in the order they are sent.
    using ReportData = std::vector<std::pair<std::string, std::string>>;

    static constexpr float taskTimeLimit = 180.0f;
    static constexpr float taskTimeLimitAccelerated = 120.0f;
    static constexpr float handWatchdogLimit = 15.0f;
    static constexpr float handWatchdogLimitStory = 120.0f;
    // A looped cycle that found failures waits this long at the home screen, then ends or
    // starts again as the looped-test switch says.
    static constexpr float restartWaitLimit = 60.0f;
    static constexpr int tryCount = 2;

    static inline AutoTestState state;

    // A task timed out: its lesson number, task id, task type, and whether its lesson used up
    // its tries with it (the task failed). Raised before the task is left.
    static inline engine::Signal<int, int, std::string_view, bool> taskTimedOut;

    // ---- switching ----
    static void SwitchAutoTest(bool enable);
    static bool IsInstance() { return static_cast<bool>(state.instance); }
    // The component, added to the root object when missing; null without a root object or in
    // a release build.
    static AutoTest* Instance();

    // ---- what the screens call ----
    // Starts watching a task screen (its limit restarts now).
    void InitAutoTestInTask(TaskScript& taskScript);
    // The hand watchdog starts again (the slideshow moved on).
    void ResetTimeFromStart() { timeFromStartOfAutoTest = 0.0f; }
    // The running task's hand script was (re)started: the task is watched again.
    void SetCheckOnNotDone() { isCheckOnNotDone = true; }
    // After a language switch during a test.
    static void OnChangeLanguage();
    // A task of a lesson was left during the test: both join the tested lists when not listed.
    static void NoteTested(int lessonNumber, int taskId);
    // Some lesson of the table has tries left while lessons have not-done tasks.
    static bool CheckNotDoneLessons();
    // End of a pass over a language: true when the home screen should lead to the language
    // control; false when the cycle ended (reported, then stopped, waiting or restarted).
    static bool CheckToChangeLanguage();
    // A screenshot of the running task with the report map of type screenshot, after `delay`
    // seconds and the end of that frame; the callback (optional) gets whether it was kept.
    void DoTaskScreenshot(std::string_view prefix, Task* task, float delay,
                          std::function<void(bool)> callback);
    static void SendCurrentAutoTestReport(bool isFinal);
    static bool isAllLangTested();
    static float TestDuration();
    static void ClearOnCurrLang();
    static void ResetTest();
    static FailedTestData GetFailedData();
    static ReportData CreateReportData(TestReportType reportType);
    // The statistics event and extended log of a finished pass (sent at the end of a cycle).
    static void SendAnalytics();

    // ---- the driver's decisions ----
    // Records a time-out of a task of `lessonNumber` (not Done unless isDone) in `language`:
    // tries, the task in the visit's not-done table (`visit`; without one, the table stored for
    // the lesson or a new one) stored under the lesson, and, once the lesson's tries are used
    // up, the failure lists. True when the task failed.
    static bool CountTimeOut(int lessonNumber, int taskId, std::string_view taskType, bool isDone,
                             std::string_view language, std::shared_ptr<NotDoneTasks> visit = nullptr);
    // The current task limit: 120 s with the accelerated test, else 180 s.
    static float TaskTimeLimit();
    // A media scene (the music and audio-story scene, the video list) or a shop menu has nothing
    // to answer: its status goes no further than FullyViewed, so it has played to its end once
    // viewed.
    static bool EndsWhenViewed(const Task& task);
    // A mini-game with no game for this platform ends at once as not finished each time it
    // starts: that is its expected end, as it can never be Done.
    static bool EndsNotFinished(const Task& task);
    // The task has played to its end at this status.
    static bool PlayedToItsEnd(const Task& task, int status);

    // ---- the component's state ----
    bool IsCheckOnNotDone() const { return isCheckOnNotDone; }
    float TimeFromStartOfAutoTest() const { return timeFromStartOfAutoTest; }
    float TimeSinceTaskStarted() const { return timeSinceTaskStarted; }
    void SetTimeSinceTaskStarted(float value) { timeSinceTaskStarted = value; }
    TaskScript* WatchedTask() const;
    bool IsRestartWaitPending() const { return restartWaitCo.IsRunning(); }

    static void ResetForTests() { state = AutoTestState(); }

    // Answers the home screen hand's questions (HomeHand) while the component lives.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine WaitSomeBeforeRestartAutoTest();
    engine::Routine TaskScreenshotIe(std::string fileName, ReportData data, float delay,
                                     std::function<void(bool)> callback);
    void StartRestartWait();
    void CheckTimeLimit(int status);
    void CheckHand(int status);
    void ExitFromTaskOnFail();
    static void Flash(bool on);

    bool isCheckOnNotDone = false;
    float timeFromStartOfAutoTest = 0.0f;
    engine::Handle<TaskScript> currentTaskScrpt;
    float timeSinceTaskStarted = 0.0f;
    engine::RoutineHandle restartWaitCo;
};

} // namespace pelluvia
