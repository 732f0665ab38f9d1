/*
 * Referees an unattended run through the lessons. While a task is watched, Update holds it against
 * a time limit and an idle hand against a watchdog, then restarts the hand or moves on. A time-out
 * passes from CheckTimeLimit to CountTimeOut, which writes the static records that the reports and
 * statistics read later. Those records come in two groups, one per language emptied by
 * ClearOnCurrLang and one per cycle emptied by ResetTest, so a fresh cycle needs both calls. The
 * home screen hand's questions, answered through the subscriptions made in Awake, decide on
 * retries and language changes.
 */
#include "devtools/AutoTest.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/DeviceInfo.h"
#include "app/Depths.h"
#include "app/Logs.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskMiniGame.h"
#include "devtools/AutoTestReport.h"
#include "devtools/Console.h"
#include "devtools/DevPanel.h"
#include "games/minigame/TaskMiniGameScript.h"
#include "home/HomeHand.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "platform/TimeUtils.h"
#include "scores/ScoreFly.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScript.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cstdio>

namespace pelluvia
{

namespace
{

// Keeps the lists free of duplicates in order of first arrival; their sizes are used as counts, so
// a repeated value would distort the totals.
template <class T>
void AddUnlessPresent(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The separator goes in only once there is text before it, so 3, 7 and 12 give "3;7;12" with no
// trailing semicolon, and an empty list gives an empty string. CreateReportData splits such a
// string again at the semicolons.
std::string Join(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& item : items)
    {
        if (!all.empty()) all.push_back(';');
        all.append(item);
    }
    return all;
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

} // namespace

void AutoTest::Flash(bool on)
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayNewAudioOnce(sound->bubbleApear);
    if (engine::Object* objects = PelluviaController::oObjects.Get())
        ScoreFly::Show(objects, std::string("AUTO-TEST ") + (on ? "ON" : "OFF"),
                       objects->Position() + engine::Vec3(0.0f, 0.0f, Depths::scoreFlyPosZ), -1.0f,
                       on ? Dbg::Green : Dbg::Red, true);
}

// Returns the registered component or adds one to the root object. The handle in the shared state
// is what keeps it to one: callers that go through here find the existing component first.
AutoTest* AutoTest::Instance()
{
    if constexpr (!kDeveloperBuild) return nullptr;
    if (AutoTest* existing = state.instance.Get()) return existing;
    AppRoot* root = PelluviaController::mainScript.Get();
    if (!root) return nullptr;
    state.instance = root->GetObject().AddComponent<AutoTest>();
    return state.instance.Get();
}

// Switching on starts a new numbered test with empty records; switching off destroys the component
// but leaves the records, so a report can still be built from them.
void AutoTest::SwitchAutoTest(bool enable)
{
    if constexpr (!kDeveloperBuild) return;
    if (enable)
    {
        AutoTest* test = Instance();
        if (test) test->SetEnabled(true);
        Settings::SetAutoTest(true);
        state.isInterupt = false;
        // Both calls are needed: this one empties the tries, not-done tasks and tested lists, the
        // next one the failure lists, languages and start times.
        ClearOnCurrLang();
        ResetTest();
        // Has to follow ResetTest, which empties the language list. The current language is being
        // tested already, and isAllLangTested would otherwise count one too few.
        AddUnlessPresent(state.langugesList, Settings::Language());
        // With a task already on screen the test takes hold of it at once. The watch is set up
        // first, so the limit runs from the moment the hand begins.
        if (LessonScene* scene = LessonScene::Get(); test && scene && scene->lesson)
            if (TaskScript* running = scene->CurrentScript();
                running && running->GetScreenType() == TaskScript::ScreenType::task)
            {
                test->InitAutoTestInTask(*running);
                running->StartAutoTestByHelper();
            }
        Flash(true);
        return;
    }
    if (AutoTest* test = state.instance.Get())
    {
        // A pending restart wait is stopped first, so it cannot resume and begin a new cycle after
        // the test was switched off.
        if (test->restartWaitCo.IsRunning()) test->StopRoutine(test->restartWaitCo);
        test->GetWorld().Destroy(*test);
    }
    // Cleared here without relying on OnDestroy, so IsInstance answers false from now on and a
    // later Instance call adds a new component.
    state.instance.Reset();
    Settings::SetAutoTest(false);
    // Freezes the duration: with the setting off, TestDuration measures up to this moment instead
    // of up to now.
    state.testEndTime = AppRoot::AppTimeActive();
    Flash(false);
}

// Each handler changes the answer passed by reference. The retries answer is combined with what
// earlier handlers said, while the language answer is overwritten.
void AutoTest::Awake()
{
    HomeHand::autoTestLessonMet.Subscribe(
        *this,
        [](int lessonNumber, bool isDone, bool& mayTry)
        {
            // A lesson that got done on a retry loses both its records, so it no longer counts as
            // not done in GetFailedData or as open in CheckNotDoneLessons. Its entry in
            // failedLessonsList, if it has one, stays until ResetTest.
            if (isDone)
            {
                state.notDoneLessonAutoTestList.erase(lessonNumber);
                state.tryCountListOfAutoTest.erase(lessonNumber);
                return;
            }
            if (!state.notDoneLessonAutoTestList.contains(lessonNumber)) return;
            const auto tries = state.tryCountListOfAutoTest.find(lessonNumber);
            // Other askers may have ruled the lesson out already: tries only rule out more.
            if (tries != state.tryCountListOfAutoTest.end() && tries->second >= tryCount) mayTry = false;
        });
    HomeHand::autoTestRetriesAsked.Subscribe(*this, [](bool& retries)
                                             { retries = retries || CheckNotDoneLessons(); });
    HomeHand::autoTestLanguageChangeAsked.Subscribe(*this,
                                                    [](bool& change) { change = CheckToChangeLanguage(); });
}

void AutoTest::OnDestroy()
{
    // The comparison matters when a newer component has been registered by the time this one is
    // destroyed: its handle must survive.
    if (state.instance.Get() == this) state.instance.Reset();
}

TaskScript* AutoTest::WatchedTask() const
{
    return currentTaskScrpt.Get();
}

void AutoTest::InitAutoTestInTask(TaskScript& taskScript)
{
    currentTaskScrpt = taskScript;
    // Holds the clock reading at the start of the task, not an elapsed time; the elapsed time is
    // the current reading minus this one.
    timeSinceTaskStarted = AppRoot::AppTimeActive();
    isCheckOnNotDone = true;
    timeFromStartOfAutoTest = 0.0f;
}

float AutoTest::TaskTimeLimit()
{
    return Settings::AccelerateTest() ? taskTimeLimitAccelerated : taskTimeLimit;
}

// Does nothing without a watched task, after a time-out was handled, with the test off, in movie
// mode or under the developer panel. The hand watchdog adds up time just in frames that get past
// these checks, whereas the task limit compares two clock readings.
void AutoTest::Update()
{
    if (!isCheckOnNotDone || !Settings::AutoTest() || PelluviaController::IsMovieMode || DevPanel::IsShown())
        return;
    TaskScript* watched = currentTaskScrpt.Get();
    if (!watched) return;
    // Read once, so both checks judge the same status even if the first one has already begun to
    // leave the task.
    const int status = static_cast<int>(watched->currStatus);
    CheckTimeLimit(status);
    CheckHand(status);
}

// Tries belong to the lesson, not the task: with tryCount 2, a first time-out brings the count to
// 1 and returns false, and a second one, even in another task of that lesson, brings it to 2,
// fills the failure lists and returns true.
bool AutoTest::CountTimeOut(int lessonNumber, int taskId, std::string_view taskType, bool isDone,
                            std::string_view language, std::shared_ptr<NotDoneTasks> visit)
{
    if (!isDone)
    {
        ++state.tryCountListOfAutoTest[lessonNumber];
        // A reference into the map, so assigning to it below replaces the lesson's table. It is
        // null when the lesson had no entry yet, in which case a missing visit gets a new table;
        // thus no null table is stored here.
        std::shared_ptr<NotDoneTasks>& stored = state.notDoneLessonAutoTestList[lessonNumber];
        if (!visit) visit = stored ? stored : std::make_shared<NotDoneTasks>();
        // Leaves an existing entry alone, so a task that times out again in the same visit is
        // listed once.
        visit->try_emplace(taskId, std::string(taskType));
        stored = std::move(visit);
    }
    const auto tries = state.tryCountListOfAutoTest.find(lessonNumber);
    if (tries == state.tryCountListOfAutoTest.end() || tries->second < tryCount) return false;
    AddUnlessPresent(state.failedTasksList, taskId);
    AddUnlessPresent(state.failedLessonsList, lessonNumber);
    AddUnlessPresent(state.failedLanguagesList, std::string(language));
    return true;
}

// Fires once the clock passes start plus limit: a task begun at 300 s under the accelerated limit
// of 120 s times out just after 420 s.
void AutoTest::CheckTimeLimit(int status)
{
    if (AppRoot::AppTimeActive() - timeSinceTaskStarted <= TaskTimeLimit()) return;
    if (DialogM::isShown()) DialogM::Destroy();
    if (!LessonNavigation::IsInstance()) return;
    // Ends the watch before the task is left, because leaving may take several frames and Update
    // would otherwise count the same time-out again in each of them. InitAutoTestInTask or
    // SetCheckOnNotDone turns it back on.
    isCheckOnNotDone = false;
    LessonScene* scene = LessonScene::Get();
    Lesson* lesson = scene ? scene->lesson.get() : nullptr;
    Task* task = lesson ? lesson->GetTaskByIndex(lesson->currentTaskIdx) : nullptr;
    if (!task) return;
    const bool isDone = status == static_cast<int>(TaskResult::Status::Done);
    const bool failed = CountTimeOut(lesson->number, task->taskId, task->type, isDone, Settings::Language(),
                                     scene->notDoneTasksAutoTestList);
    if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    taskTimedOut.Raise(lesson->number, task->taskId, task->type, failed);
    if (!failed)
    {
        ExitFromTaskOnFail();
        return;
    }
    // With screenshots on, leaving the task waits for the callback. Moving on right away would
    // change the screen before the picture is taken at the end of the frame.
    if (Settings::SendFailedTasksScreens())
    {
        // Copied by value, since the lesson object may be gone when the callback runs.
        const int lessonNumber = lesson->number;
        DoTaskScreenshot("fail", task, 0.0f,
                         [lessonNumber](bool sent)
                         {
                             // An unsent report gives one try back, for example from 2 to 1, so
                             // CheckNotDoneLessons sees the lesson as open again. The entries in
                             // the failure lists remain.
                             if (!sent) --state.tryCountListOfAutoTest[lessonNumber];
                             // The component is looked up afresh, as the test may have been
                             // switched off while the report was on its way.
                             if (AutoTest* test = state.instance.Get()) test->ExitFromTaskOnFail();
                         });
        return;
    }
    SendCurrentAutoTestReport(false);
    ExitFromTaskOnFail();
}

bool AutoTest::EndsWhenViewed(const Task& task)
{
    const auto* choose = dynamic_cast<const TaskChooseAnswers*>(&task);
    if (!choose || !choose->isAdditionalView) return false;
    using View = TaskChooseAnswers::View;
    // A shop menu is viewed as soon as it shows: it leads on through its items' links.
    return choose->view == View::Music || choose->view == View::AudioStory || choose->view == View::Video ||
           choose->view == View::Shop;
}

bool AutoTest::EndsNotFinished(const Task& task)
{
    const auto* game = dynamic_cast<const TaskMiniGame*>(&task);
    return game && !TaskMiniGameScript::HasGameForPlatform(*game);
}

// The status that counts as the end depends on the task: a video shown as an additional view is
// finished at FullyViewed, while an ordinary question at FullyViewed still has to reach Done.
bool AutoTest::PlayedToItsEnd(const Task& task, int status)
{
    if (status == static_cast<int>(TaskResult::Status::Done) || EndsNotFinished(task)) return true;
    return EndsWhenViewed(task) && status == static_cast<int>(TaskResult::Status::FullyViewed);
}

// Handles a hand that has stopped: a task played to its end is led forward, and an unfinished one
// has its demonstration started again.
void AutoTest::CheckHand(int status)
{
    // Time is added while the hand is idle, and an animation pauses the sum without clearing it.
    // Two idle stretches of 8 s therefore make 16 s and pass the 15 s limit, unless
    // ResetTimeFromStart was called in between.
    if (HandHelper::isAnimation() || !HandHelper::IsInAutoTest()) return;
    // Unscaled time, so a changed game speed does not stretch or shorten the watchdog.
    timeFromStartOfAutoTest += GetWorld().GetTime().unscaledDeltaTime;
    const LessonScene* scene = LessonScene::Get();
    const TaskScreen* shown = scene ? scene->GetCurrentTaskScript() : nullptr;
    // Animated stories get the longer limit of 120 s before the hand counts as stuck.
    const bool story = shown && shown->currentTask && shown->currentTask->isAnimatedStory;
    if (timeFromStartOfAutoTest <= (story ? handWatchdogLimitStory : handWatchdogLimit)) return;
    // Starting again from zero leaves the hand a full limit to react before the next attempt.
    timeFromStartOfAutoTest = 0.0f;
    // Without a shown task its kind cannot be judged, so Done is then the one status accepted as
    // the end.
    if (shown && shown->currentTask ? PlayedToItsEnd(*shown->currentTask, status)
                                    : status == static_cast<int>(TaskResult::Status::Done))
    {
        if (LessonNavigation::IsInstance()) LessonNavigation::Instance().AnimHelperToFwd(0.0f, false);
        return;
    }
    if (TaskScript* watched = currentTaskScrpt.Get()) watched->StartAutoTestByHelper();
}

// The order of the cases matters: an active loading indicator leads home before anything else is
// considered, then a result on show is left by the hand, and otherwise navigation goes forward
// directly.
void AutoTest::ExitFromTaskOnFail()
{
    if (!LessonNavigation::IsInstance()) return;
    LessonNavigation& navigation = LessonNavigation::Instance();
    const LessonScene* scene = LessonScene::Get();
    if (PelluviaController::IsLoadingIndicatorActive())
        navigation.GoHome();
    else if (scene && scene->ShowingResult())
        navigation.AnimHelperToFwd(0.0f, false);
    else
        navigation.GoForward(false);
}

// Duplicates must stay out, because SendAnalytics compares the size of the lesson list with the
// number of published lessons to tell whether the pass was complete.
void AutoTest::NoteTested(int lessonNumber, int taskId)
{
    const auto note = [](std::vector<int>& list, int value)
    {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    };
    note(state.tasksList, taskId);
    note(state.lessonsList, lessonNumber);
}

void AutoTest::OnChangeLanguage()
{
    ClearOnCurrLang();
    AddUnlessPresent(state.langugesList, Settings::Language());
}

// False as soon as there are no not-done lessons, whatever the tries say. Otherwise one lesson
// with a count below tryCount is enough, so lessons at 1 and 2 tries give true, and two lessons at
// 2 give false.
bool AutoTest::CheckNotDoneLessons()
{
    if (!Settings::AutoTest() || state.notDoneLessonAutoTestList.empty()) return false;
    return std::any_of(state.tryCountListOfAutoTest.begin(), state.tryCountListOfAutoTest.end(),
                       [](const auto& tries) { return tries.second < tryCount; });
}

// While languages remain, just the per-language records are cleared and the answer is true. After
// the last one the cycle is reported, and then the test stops, waits because of failures, or
// starts the next cycle.
bool AutoTest::CheckToChangeLanguage()
{
    if (isAllLangTested())
    {
        AutoTest* test = state.instance.Get();
        // The home screen may ask again during the wait; this keeps the final report from being
        // sent twice and the wait from being started twice.
        const bool waiting = test && test->IsRestartWaitPending();
        if (!waiting)
        {
            SendCurrentAutoTestReport(true);
            SendAnalytics();
            Dbg::LogDebug("AutoTest cycle end, test number = " + std::to_string(state.testNumber),
                          Dbg::Green);
        }
        if (!Settings::RestartAutotest())
        {
            SwitchAutoTest(false);
            return false;
        }
        if (!state.failedLessonsList.empty() && test)
        {
            if (!waiting) test->StartRestartWait();
            return false;
        }
        // Reached when looping is on and no wait is needed. The language list is left empty here,
        // and OnChangeLanguage adds the next language once the switch has happened.
        ResetTest();
    }
    ClearOnCurrLang();
    return true;
}

void AutoTest::StartRestartWait()
{
    restartWaitCo = StartRoutine(WaitSomeBeforeRestartAutoTest());
}

engine::Routine AutoTest::WaitSomeBeforeRestartAutoTest()
{
    co_await engine::WaitRealSeconds(restartWaitLimit);
    // Forgets the routine's own handle before going on, so that SwitchAutoTest(false) below does
    // not try to stop the routine it is called from.
    restartWaitCo = {};
    if (Settings::RestartAutotest())
    {
        // The new cycle carries on in the current language without a switch, so OnChangeLanguage
        // is not there to list it and this branch does so itself.
        ResetTest();
        ClearOnCurrLang();
        AddUnlessPresent(state.langugesList, Settings::Language());
    }
    else
        SwitchAutoTest(false);
}

// Compares counts, not the codes themselves, and so relies on the visited list holding no
// duplicates.
bool AutoTest::isAllLangTested()
{
    return state.langugesList.size() >= Localization::GetAvailableLangShortCodes().size();
}

// Zero stands for a test that was never started, which SendCurrentAutoTestReport uses to send
// nothing.
float AutoTest::TestDuration()
{
    if (state.testStartTime == 0.0f) return 0.0f;
    if (Settings::AutoTest()) return AppRoot::AppTimeActive() - state.testStartTime;
    return state.testEndTime - state.testStartTime;
}

void AutoTest::ClearOnCurrLang()
{
    state.notDoneLessonAutoTestList.clear();
    state.tryCountListOfAutoTest.clear();
    state.lessonsList.clear();
    state.tasksList.clear();
}

void AutoTest::ResetTest()
{
    state.failedLessonsList.clear();
    state.failedTasksList.clear();
    state.failedLanguagesList.clear();
    state.langugesList.clear();
    state.testStartTimeUnix = TimeUtils::EpochSeconds();
    state.testStartTime = AppRoot::AppTimeActive();
    // Reports increase the number before using it, so the first report of a test carries 0.
    state.testEventNumber = -1;
    ++state.testNumber;
}

// Built from the not-done lessons of the current language, not from the cycle's failure lists.
// When there are none, the fields all stay empty, and SendAnalytics takes an empty LessonsTotal to
// mean success.
AutoTest::FailedTestData AutoTest::GetFailedData()
{
    FailedTestData data;
    if (state.notDoneLessonAutoTestList.empty()) return data;
    std::vector<std::string> lessons, tasks, types;
    for (const auto& [lesson, notDone] : state.notDoneLessonAutoTestList)
    {
        lessons.push_back(std::to_string(lesson));
        for (const auto& [taskId, type] : *notDone)
        {
            // A task id found under two lessons is counted once, so TasksTotal is the number of
            // distinct ids.
            AddUnlessPresent(tasks, std::to_string(taskId));
            AddUnlessPresent(types, type);
        }
    }
    data.LessonsSeq = Join(lessons);
    data.TasksSeq = Join(tasks);
    data.TaskTypesSeq = Join(types);
    data.LessonsTotal = std::to_string(state.notDoneLessonAutoTestList.size());
    data.TasksTotal = std::to_string(tasks.size());
    return data;
}

// Building a report has a side effect: it uses up an event number, so call this once per report
// sent. Lesson and task fields are added just while a task is watched and a lesson is loaded.
AutoTest::ReportData AutoTest::CreateReportData(TestReportType reportType)
{
    ReportData data;
    const auto add = [&data](std::string name, std::string value)
    { data.emplace_back(std::move(name), std::move(value)); };
    add("device_uid", DeviceInfo::DeviceUniqueIdentifier());
    add("platform", PlatformAPIs::PlatformName());
    add("device_os", Console::OperatingSystem());
    add("device_name", Console::DeviceName());
    add("system_info", Console::GetSystemInfoStr());
    add("app_version", Settings::APP_VERSION());
    add("bundle_version", Settings::BUILD_VERSION());
    add("bundle_id", DeviceInfo::applicationIdentifier);
    add("local_time", std::to_string(TimeUtils::EpochSeconds()));
    add("level", std::to_string(Settings::LevelOfDifficulty()));
    add("user_age", std::to_string(Settings::UserAge()));
    add("language", Settings::Language());
    add("assets_resolution", Settings::BestResolution());
    add("test_start_time", std::to_string(state.testStartTimeUnix));
    add("sec_since_test_start", engine::Culture::FormatFixed(TestDuration(), 3));
    add("test_no", std::to_string(state.testNumber));
    add("test_event_no", std::to_string(++state.testEventNumber));
    const AutoTest* test = state.instance.Get();
    const TaskScript* watched = test ? test->currentTaskScrpt.Get() : nullptr;
    const LessonScene* scene = LessonScene::Get();
    if (watched && scene && scene->lesson)
    {
        const Lesson& lesson = *scene->lesson;
        add("lesson_id", std::to_string(lesson.number));
        add("lesson_name", engine::Utf::ToUtf8(lesson.title));
        add("lesson_tag", Lesson::catalogue.currentTag);
        if (const Task* task = watched->currentTask)
        {
            add("task_id", std::to_string(task->taskId));
            add("task_type", task->type);
            if (const TaskResult* result = LessonResult::GetTaskResult(task);
                result && result->originalJsonString)
                add("task_result", *result->originalJsonString);
            add("task_status", TaskResult::StatusName(watched->currStatus));
        }
        // Splits the lesson numbers again: "12;15" yields "12" up to position 2, then "15" up to
        // the end, where the missing semicolon is replaced by the string's size. Comparing whole
        // numbers keeps lesson 1 from matching 12.
        const std::vector<std::string> failedLessons = []
        {
            std::vector<std::string> numbers;
            const std::string seq = GetFailedData().LessonsSeq;
            for (std::size_t start = 0; start < seq.size();)
            {
                const std::size_t end = std::min(seq.find(';', start), seq.size());
                numbers.push_back(seq.substr(start, end - start));
                start = end + 1;
            }
            return numbers;
        }();
        add("lesson_successful", Bool(std::find(failedLessons.begin(), failedLessons.end(),
                                                std::to_string(lesson.number)) == failedLessons.end()));
        add("task_successful", Bool(watched->currStatus == TaskResult::Status::Done));
        add("user_interrupted", Bool(state.isInterupt));
        // The component exists here, since a watched task can be obtained only through it.
        add("task_test_duration",
            engine::Culture::FormatFixed(AppRoot::AppTimeActive() - test->timeSinceTaskStarted, 3));
    }
    add("message", "");
    if (reportType == TestReportType::screenshot)
        add("log", Console::GetLastLogLines(engine::LogLevel::Log, 0, false));
    add("failed_tasks_total", std::to_string(state.failedTasksList.size()));
    add("failed_lessons_total", std::to_string(state.failedLessonsList.size()));
    add("failed_languages_total", std::to_string(state.failedLanguagesList.size()));
    add("test_successful", Bool(state.failedLessonsList.empty()));
    add("final", reportType == TestReportType::final ? "True" : "False");
    add("send_email_for_this_event", "false");
    add("send_email_for_this_test", "true");
    // Indexed by the value of TestReportType, so the order must follow that enum.
    static constexpr const char* typeNames[] = {"final", "screenshot", "part"};
    Dbg::LogDebug("failedLessonsTotal = " + std::to_string(state.failedLessonsList.size()) +
                      "  failedTasksTotal = " + std::to_string(state.failedTasksList.size()) +
                      " reportType = " + typeNames[static_cast<int>(reportType)],
                  Dbg::Green);
    return data;
}

void AutoTest::SendCurrentAutoTestReport(bool isFinal)
{
    if (TestDuration() == 0.0f) return;
    AutoTestReport::Send(CreateReportData(isFinal ? TestReportType::final : TestReportType::part), "", {},
                         nullptr);
}

// Builds the report before the delay starts, so its fields describe the moment of the call while
// the picture is taken later. Lesson 12, task index 3, id 456 and prefix "fail" give a name ending
// in "_L12_T3-456_fail.png"; without a lesson, 0 and -1 stand in.
void AutoTest::DoTaskScreenshot(std::string_view prefix, Task* task, float delay,
                                std::function<void(bool)> callback)
{
    if (!task) return;
    const LessonScene* scene = LessonScene::Get();
    const Lesson* lesson = scene ? scene->lesson.get() : nullptr;
    const std::string fileName = Console::DeviceModel() + "_L" + std::to_string(lesson ? lesson->number : 0) +
                                 "_T" + std::to_string(lesson ? lesson->currentTaskIdx : -1) + "-" +
                                 std::to_string(task->taskId) + "_" + std::string(prefix) + ".png";
    StartRoutine(
        TaskScreenshotIe(fileName, CreateReportData(TestReportType::screenshot), delay, std::move(callback)));
}

// Takes its arguments by value, because they must outlive the caller while the routine is
// suspended.
engine::Routine AutoTest::TaskScreenshotIe(std::string fileName, ReportData data, float delay,
                                           std::function<void(bool)> callback)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    co_await engine::EndOfFrame();
    std::vector<std::uint8_t> png;
    // Without a picture the report still goes out with empty image data, so the callback is handed
    // on either way.
    if (const auto shot = TextureUtils::GetScreenshot()) png = engine::ImageCodec::EncodePng(*shot);
    AutoTestReport::Send(data, fileName, std::move(png), std::move(callback));
}

// Must run before ClearOnCurrLang, which would empty the lists it counts. The totals cover the
// current language's pass, the duration the whole cycle.
void AutoTest::SendAnalytics()
{
    const std::size_t lessons = state.lessonsList.size();
    const std::size_t tasks = state.tasksList.size();
    const FailedTestData failed = GetFailedData();
    const bool failure = !failed.LessonsTotal.empty();
    AnalyticsClient::Properties properties{{"testDuration", engine::Culture::FormatFixed(TestDuration(), 3)},
                                           {"testedLessonsTotal", static_cast<int>(lessons)},
                                           {"testedTasksTotal", static_cast<int>(tasks)}};
    // Wraps after a day to keep the hours below 24: 90061 s leaves 3661 and prints as 01:01:01.
    // The testDuration property keeps the full value.
    const int seconds = static_cast<int>(TestDuration()) % 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::string summary = std::string("  testDuration: ") + clock +
                          "  level = " + std::to_string(Settings::LevelOfDifficulty()) +
                          "  testedLessonsTotal: " + std::to_string(lessons) + "/" +
                          std::to_string(Lesson::PublishedCount()) +
                          "  testedTasksTotal: " + std::to_string(tasks);
    if (failure)
    {
        properties.emplace_back("failedLessonsSeq", failed.LessonsSeq);
        properties.emplace_back("failedTasksSeq", failed.TasksSeq);
        properties.emplace_back("failedTaskTypesSeq", failed.TaskTypesSeq);
        properties.emplace_back("failedLessonsTotal", failed.LessonsTotal);
        properties.emplace_back("failedTasksTotal", failed.TasksTotal);
        summary += "  failedLessonsTotal: " + failed.LessonsTotal +
                   "  failedLessonsSeq: " + failed.LessonsSeq + "  failedTasksTotal: " + failed.TasksTotal +
                   "  failedTasksSeq: " + failed.TasksSeq + "  failedTaskTypesSeq: " + failed.TaskTypesSeq;
    }
    const std::string status = failure ? "fail" : "success";
    properties.emplace_back("status", status);
    // A pass that did not meet exactly the published number of lessons sends neither the event nor
    // the log.
    if (static_cast<int>(lessons) != Lesson::PublishedCount()) return;
    AppRoot::SendEvent("AutoTestStat", std::move(properties));
    Logs::SendExtendedLog(failure ? "TestFailure" : "TestSuccess", "Status: " + status + summary);
}

} // namespace pelluvia
