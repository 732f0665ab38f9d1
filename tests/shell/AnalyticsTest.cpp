/*
 * Exercises the analytics glue between the app's static session state and the shared
 * AnalyticsClient, along with the counters that feed it. An event goes in through
 * AppRoot::SendEvent, which passes it on only once session.didStart is set, adds the common
 * properties and, when a watched value has changed, sends the user properties ahead of it. The
 * tests then read the client's recorded events, its user properties or the file it wrote. Counters
 * for lessons, tasks, streaks and install time live in the preference store, so several tests
 * clear or overwrite the session fields or keys and check what is recovered. Time comes from the
 * fixture's driver, so elapsed times and dates are exact.
 */
#include "tests/app/ServicesFixture.h"

#include "app/UsageCounters.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "settings/ABTesting.h"
#include "shell/ShellWiring.h"

#include "engine/io/Preferences.h"

#include <fstream>

namespace pelluvia::test
{
namespace
{

class AnalyticsTest : public ServicesTest
{
protected:
    // The base SetUp has to come first, because the wiring is attached to the object of the main
    // component it provides.
    void SetUp() override
    {
        ServicesTest::SetUp();
        ShellWiring::Connect(main->GetObject());
    }

    // The engine clock at whole days and hours after the install epoch (UTC, offset 0).
    void At(long long day, long long hour)
    {
        // The sum is in seconds and the clock takes milliseconds, hence the factor 1000. At(500,
        // 3) is 43,200,000 + 10,800 = 43,210,800 seconds after the install epoch.
        driver.clock.SetUtcMilliseconds((UsageCounters::installEpochSeconds + day * 86400 + hour * 3600) *
                                        1000);
    }
    // Fills in only the number and the language, the two values that the per-lesson keys such as
    // "12_en" and the sequence entries such as "en:12;" are built from.
    static std::shared_ptr<Lesson> MakeLesson(int number, std::string language)
    {
        auto lesson = std::make_shared<Lesson>();
        lesson->number = number;
        lesson->language = std::move(language);
        return lesson;
    }
};

TEST_F(AnalyticsTest, EventsBeforeStartUpAreDropped)
{
    // didStart has not been set here, unlike in the other tests that send events, so neither the
    // event nor the user properties that go with a first event may reach the client.
    AppRoot::SendEvent("early", {});
    EXPECT_TRUE(AnalyticsClient::Instance().Events().empty());
    EXPECT_TRUE(AnalyticsClient::Instance().UserProperties().empty());
}

TEST_F(AnalyticsTest, EveryEventGetsTheCommonPropertiesUnlessTheCallerSetThem)
{
    AppRoot::session.didStart = true;
    // Twenty default frames of 1/60 s are 0.33 s, which the two foreground times below report with
    // one decimal as "0.3", while the time since install shows "0".
    driver.Steps(20);
    AppRoot::SendEvent("loadScene", {{"scene", std::string("HomeScene")}, {"level", 7}});
    const auto events = Events("loadScene");
    ASSERT_EQ(events.size(), 1u);
    const auto& properties = events.front().properties;
    std::vector<std::string> keys;
    for (const auto& entry : properties)
        keys.push_back(entry.first);
    // Comparing the whole vector also fixes the order: the caller's own pairs stay in front in the
    // order given, and the common ones follow. The lookup by index 1 below relies on that.
    EXPECT_EQ(keys, std::vector<std::string>({"scene", "level", "setLanguage", "testMode", "appTimeActive",
                                              "appTimeInFocus", "appTimeSinceInstall", "daysSinceInstall",
                                              "navigationMode"}));
    EXPECT_EQ(std::get<int>(properties[1].second), 7);
    EXPECT_EQ(Text(properties, "testMode"), "no");
    EXPECT_EQ(Text(properties, "appTimeActive"), "0.3");
    EXPECT_EQ(Text(properties, "appTimeInFocus"), "0.3");
    EXPECT_EQ(Text(properties, "appTimeSinceInstall"), "0");
    EXPECT_EQ(Text(properties, "navigationMode"), "new");
}

TEST_F(AnalyticsTest, UserPropertiesAreSentWhenAWatchedValueChanges)
{
    // The first event after start-up has no earlier values to compare with, so it sends the user
    // properties even though nothing was changed.
    AppRoot::session.didStart = true;
    AppRoot::SendEvent("a", {});
    const auto first = AnalyticsClient::Instance().UserProperties();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().first, "appVersion");
    EXPECT_FALSE(Has(first, "abExp_bucket"));
    EXPECT_FALSE(Has(first, "oneSignalUserId"));

    // Emptying the client's copy makes a new send visible: if event "b" sent the properties again,
    // the list would be filled once more.
    AnalyticsClient::Instance().SetUserProperties({});
    AppRoot::SendEvent("b", {});
    EXPECT_TRUE(AnalyticsClient::Instance().UserProperties().empty());

    ABTesting::abExpBucket = "1/2";
    ABTesting::abExpExposure = "NewNavEx_test";
    ABTesting::abExpNewNav = "test";
    AppRoot::SendEvent("c", {});
    const auto second = AnalyticsClient::Instance().UserProperties();
    EXPECT_EQ(Text(second, "abExp_bucket"), "1/2");
    EXPECT_EQ(Text(second, "abExp_NewNavEx"), "test");

    AnalyticsClient::Instance().SetUserProperties({});
    // Passing true sends the properties although no watched value has changed since event "c".
    Main::UpdateUserProps(true);
    EXPECT_FALSE(AnalyticsClient::Instance().UserProperties().empty());
}

// Each watched value, changed between two events, sends the user properties again; a value that
// is sent but not watched does not.
TEST_F(AnalyticsTest, EachWatchedValueSendsTheUserPropertiesAgain)
{
    struct Row
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so every change has to
        // work on static state such as Settings, ABTesting or AppRoot::session.
        void (*change)();
        bool sent;
    };
    // Each change must produce a value different from the current one, whatever that is; otherwise
    // a watched row would fail for lack of a change. That is why the rows toggle, append or
    // increment instead of assigning a constant.
    const Row rows[] = {
        {"developer mode", [] { Settings::SetDeveloperMode(!Settings::DeveloperMode()); }, true},
        {"language", [] { Settings::SetLanguage(Settings::Language() == "ru" ? "en" : "ru"); }, true},
        {"age", [] { Settings::SetUserAgeString(Settings::UserAgeString() + "1"); }, true},
        {"level", [] { Settings::SetLevelOfDifficulty(Settings::LevelOfDifficulty() == 2 ? 1 : 2); }, true},
        {"exposure", [] { ABTesting::abExpExposure += "x"; }, true},
        {"lessons started", [] { AppRoot::session.sequenceOfLessonsStarted += "1;"; }, true},
        {"lessons finished", [] { AppRoot::session.sequenceOfLessonsFinished += "1;"; }, true},
        {"lessons done", [] { AppRoot::session.sequenceOfLessonsDone += "1;"; }, true},
        {"downloads finished", [] { ++AppRoot::session.totalDownloadsFinished; }, true},
        {"push user id", [] { Settings::SetOneSignalUserId(Settings::OneSignalUserId() + "a"); }, true},
        {"tasks done is not watched", [] { ++AppRoot::session.totalTasksDone; }, false},
        {"downloads started is not watched", [] { ++AppRoot::session.totalDownloadsStarted; }, false},
    };
    // The language row switches between "en" and "ru", so both are installed before it runs.
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    AppRoot::session.didStart = true;
    // Uses up the unconditional first send, so that from here on only a row's own change can
    // trigger another.
    AppRoot::SendEvent("first", {});
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The list is emptied before the change, so whatever it holds after the event was sent
        // because of this row. The event also takes in the new value, which keeps one row from
        // affecting the next.
        AnalyticsClient::Instance().SetUserProperties({});
        row.change();
        AppRoot::SendEvent("next", {});
        EXPECT_EQ(!AnalyticsClient::Instance().UserProperties().empty(), row.sent);
    }
}

TEST_F(AnalyticsTest, StreaksCountStartsOnFollowingDays)
{
    struct Step
    {
        long long day;
        long long hour;
        int streak;
    };
    const std::vector<std::vector<Step>> scenarios = {
        {{100, 10, 1}, {101, 10, 2}, {102, 10, 3}, {104, 10, 1}, {105, 10, 2}},
        // The next day counts only at least 4 whole hours after the stored start.
        {{200, 23, 1}, {201, 1, 1}, {201, 4, 2}},
        {{300, 8, 1}, {300, 20, 1}},
    };
    for (const auto& scenario : scenarios)
    {
        // The streak is carried from call to call in these three keys, so each scenario has to
        // begin without them.
        for (const char* key : {"app_previous_start_day", "app_previous_start_hour", "app_start_days_in_raw"})
            Store().DeleteKey(key);
        for (const Step& step : scenario)
        {
            SCOPED_TRACE("day " + std::to_string(step.day) + " hour " + std::to_string(step.hour));
            At(step.day, step.hour);
            EXPECT_EQ(AppRoot::DaysInARowAppLaunched(), step.streak);
        }
    }
}

TEST_F(AnalyticsTest, ItemsCountOnceAndExtendTheFirstTimeSequence)
{
    const auto russian7 = MakeLesson(7, "ru");
    const auto english12 = MakeLesson(12, "en");
    // The return value is 1 when the lesson is counted for the first time and 0 for a repeat. A
    // repeat leaves the session total and the sequence alone but still raises the stored
    // per-lesson count, which is why "12_en" reads 2 below.
    EXPECT_EQ(Main::LessonStarted(*russian7), 1);
    EXPECT_EQ(Main::LessonStarted(*english12), 1);
    EXPECT_EQ(Main::LessonStarted(*english12), 0);
    EXPECT_EQ(AppRoot::session.sequenceOfLessonsStarted, "ru:7;en:12;");
    EXPECT_EQ(AppRoot::session.totalLessonsStarted, 2);
    EXPECT_EQ(Settings::IntValueForKey("lesson_started_cnts", "12_en", -1), 2);
    // An older install kept the count under a key of its own.
    Store().SetInt("lesson_finished_12_en", 3);
    // The count of 3 under the old key marks the lesson as already finished, so this call returns
    // 0 and the session total stays at 0.
    EXPECT_EQ(Main::LessonFinished(*english12), 0);
    EXPECT_EQ(AppRoot::session.totalLessonsFinished, 0);
    EXPECT_EQ(Main::DownloadsStarted(*english12), 1);
    EXPECT_EQ(Store().GetString("dnld_started_sequence"), "");
    // Clearing the session fields imitates a new process. UpdateTotalsForLessons must bring back
    // both the total and the order of first starts from the store.
    AppRoot::session.totalLessonsStarted = 0;
    AppRoot::session.sequenceOfLessonsStarted.clear();
    AppRoot::UpdateTotalsForLessons();
    EXPECT_EQ(AppRoot::session.totalLessonsStarted, 2);
    EXPECT_EQ(AppRoot::session.sequenceOfLessonsStarted, "ru:7;en:12;");
}

TEST_F(AnalyticsTest, TaskTypesDoneSurviveARestart)
{
    const auto lesson = MakeLesson(3, "en");
    // "crossword" comes twice to show that the type list has no duplicates while the per-type
    // total counts both. "choose" follows "choose_answers" because a plain substring search would
    // take it for already listed.
    const std::pair<int, const char*> tasks[] = {
        {1, "crossword"}, {2, "input_text"}, {3, "crossword"}, {4, "choose_answers"}, {5, "choose"}};
    for (const auto& [id, type] : tasks)
    {
        Task task;
        task.taskId = id;
        task.type = type;
        task.lesson = lesson;
        EXPECT_EQ(AppRoot::TaskDone(task.taskId, lesson->language, task.type), 1);
    }
    EXPECT_EQ(AppRoot::session.listOfTaskTypes, "crossword;input_text;choose_answers;choose");
    // The map and the list are emptied so that their contents below can only come from the store.
    // The list must come back in order of first completion, not sorted.
    AppRoot::session.totalTaskTypeDone.clear();
    AppRoot::session.listOfTaskTypes.clear();
    AppRoot::UpdateTotalsForLessons();
    EXPECT_EQ(AppRoot::session.listOfTaskTypes, "crossword;input_text;choose_answers;choose");
    EXPECT_EQ(AppRoot::session.totalTaskTypeDone.at("crossword"), 2);
    EXPECT_EQ(AppRoot::session.totalTaskTypeDone.at("choose"), 1);
    EXPECT_EQ(AppRoot::session.totalTasksDone, 5);
}

TEST_F(AnalyticsTest, ForegroundTimeIgnoresStallsAndThePause)
{
    driver.Steps(60);
    EXPECT_NEAR(AppRoot::AppTimeActive(), 1.0f, 1e-3f);
    // A single 10 s frame is a stall and adds nothing to the active time, which stays at the 1 s
    // made up of 60 normal frames.
    driver.Step(10.0);
    EXPECT_NEAR(AppRoot::AppTimeActive(), 1.0f, 1e-3f);
    main->isAppPaused = true;
    driver.Steps(60);
    EXPECT_NEAR(AppRoot::AppTimeActive(), 1.0f, 1e-3f);
    main->isAppPaused = false;
    // Lesson time grows while "LessonScene" is on the scene stack: 30 frames of 1/60 s give 0.5 s.
    AppRoot::session.scenesStack = {"LessonScene"};
    driver.Steps(30);
    EXPECT_NEAR(main->totalTimeSpentOnLessons, 0.5f, 1e-3f);
    // The foreground moment is stored at most every 12 s (12.5 s have passed since start-up).
    const std::int64_t stored = Settings::LastTimeRunningInForeground();
    EXPECT_GT(stored, 0);
    // Five more seconds are within the 12 s interval, so the stored moment must not move. The
    // eight after them make 13 s, enough for another write.
    driver.Steps(5, 1.0);
    EXPECT_EQ(Settings::LastTimeRunningInForeground(), stored);
    driver.Steps(8, 1.0);
    EXPECT_GT(Settings::LastTimeRunningInForeground(), stored);
}

TEST_F(AnalyticsTest, TimeSinceInstallCarriesOverAndIsStoredEveryFiveSeconds)
{
    // The total of earlier runs is kept as text and this run's time is added to it, so 4 s give
    // 104.
    Store().SetString("app_time_since_installed", "100");
    driver.Steps(4, 1.0);
    EXPECT_NEAR(AppRoot::AppTimeSinceInstall(), 104.0f, 1e-3f);
    driver.Steps(1, 1.0);
    // AppTimeSinceInstall is called before each look at the store so that a due write has
    // happened. At 105 the value is written; at 108 only 3 s have passed and "105" stays; at 111
    // it is 6 s and the value is written again.
    AppRoot::AppTimeSinceInstall();
    EXPECT_EQ(Store().GetString("app_time_since_installed"), "105");
    driver.Steps(3, 1.0);
    AppRoot::AppTimeSinceInstall();
    EXPECT_EQ(Store().GetString("app_time_since_installed"), "105");
    driver.Steps(3, 1.0);
    AppRoot::AppTimeSinceInstall();
    EXPECT_EQ(Store().GetString("app_time_since_installed"), "111");
}

TEST_F(AnalyticsTest, TheInstallDayIsKeptFromTheFirstRun)
{
    At(500, 3);
    EXPECT_EQ(AppRoot::DayOfInstall(), 500);
    // Minutes count from the same epoch as the days: 500 days of 1440 minutes plus 3 hours, or 180
    // minutes.
    EXPECT_EQ(AppRoot::CurrentMinute(), 500 * 1440 + 180);
    At(507, 1);
    // The difference is between day numbers, not elapsed time: from day 500 hour 3 to day 507 hour
    // 1 is under seven full days, yet the result is 7.
    EXPECT_EQ(AppRoot::DaysSinceInstall(), 7);
    // A stored day that is not a number reads as 0 and is not replaced by the current day.
    Store().SetString("app_installed_day", "garbage");
    EXPECT_EQ(AppRoot::DayOfInstall(), 0);
}

TEST_F(AnalyticsTest, EventsAreAppendedToTheRunsFileAsJsonLines)
{
    AppRoot::session.didStart = true;
    // The key is set before the event because the event's text contains it, and it must not appear
    // in the file.
    Settings::SetSessionKey("0123456789abcdef");
    AppRoot::SendEvent("warning", {{"text", std::string("session 0123456789abcdef expired")}});
    const auto path = AnalyticsClient::Instance().FilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.parent_path(), root / "data" / "logs" / "analytics");
    std::ifstream file(path);
    std::vector<engine::Json> lines;
    // The file is read while the client is still in use, so each line has to be on disk by the
    // time SendEvent returns. Dereferencing the parse result requires each line to be a complete
    // JSON document.
    for (std::string line; std::getline(file, line);)
        lines.push_back(*engine::JsonUtil::Parse(line));
    // One event gives two lines, because the first event of a run is preceded by the user
    // properties.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].contains("userProperties"));
    EXPECT_EQ(lines[1]["event"], "warning");
    const std::string text = lines[1]["properties"]["text"];
    EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos) << text;
}

} // namespace
} // namespace pelluvia::test
