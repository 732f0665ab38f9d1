/*
 * Runs the AutoTest driver on a fake clock, from switching it on and off, through counting
 * time-outs and deciding when a task has ended, to passing from language to language and sending
 * reports. The driver keeps its records in the static AutoTest::state, which the tests read
 * through State() and sometimes write, so tests that loop over whole cycles switch it off and
 * reset it for each round. A cycle is set up in a fixed order: start in one language, move to the
 * next, report the change, then ask CheckToChangeLanguage. Tests that need a running driver branch
 * on kDeveloperBuild, since the switch does nothing without it.
 */
#include "tests/app/ServicesFixture.h"

#include "app/AppRoot.h"
#include "app/DeveloperBuild.h"
#include "content/TaskResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskMiniGame.h"
#include "devtools/AutoTest.h"
#include "devtools/AutoTestReport.h"
#include "devtools/DevtoolsWiring.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The driver on the root component of a started test, two languages available, on the fake
// clock; foreground time is stepped with the frames.
class AutoTestTest : public ServicesTest
{
protected:
    // English is set last, because a started test takes the current language as the first entry of
    // its language list, and the expectations below count on "en" being there.
    void SetUp() override
    {
        ServicesTest::SetUp();
        InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
        Settings::SetLanguage("en");
    }

    // Frames of 1/60 s for `seconds`; the root component counts them as foreground time.
    void Run(float seconds) { driver.Steps(static_cast<int>(seconds * 60.0f)); }

    // Gives expectations a read-only view; a test that plants records writes to AutoTest::state
    // itself.
    static const AutoTestState& State() { return AutoTest::state; }
};

TEST_F(AutoTestTest, ASwitchOnStartsANewTestOnTheRootAndASwitchOffFreezesItsDuration)
{
    // Outside a developer build the switch must leave neither an instance nor the setting behind,
    // and the rest of the test has nothing to work on.
    if constexpr (!kDeveloperBuild)
    {
        AutoTest::SwitchAutoTest(true);
        EXPECT_FALSE(AutoTest::IsInstance());
        EXPECT_FALSE(Settings::AutoTest());
        EXPECT_EQ(AutoTest::Instance(), nullptr);
        return;
    }
    // A record left from before the start, so that the empty list checked below proves that
    // starting clears it.
    AutoTest::state.failedLessonsList = {7};
    // This second comes before the start and must not count: the duration after the next two
    // seconds is 2, not 3.
    Run(1.0f);
    AutoTest::SwitchAutoTest(true);
    ASSERT_TRUE(AutoTest::IsInstance());
    EXPECT_EQ(&AutoTest::Instance()->GetObject(), &main->GetObject());
    EXPECT_TRUE(Settings::AutoTest());
    EXPECT_EQ(State().testNumber, 1);
    // Minus one stands for no report so far; the first report then carries event number 0.
    EXPECT_EQ(State().testEventNumber, -1);
    EXPECT_TRUE(State().failedLessonsList.empty());
    EXPECT_EQ(State().langugesList, std::vector<std::string>{"en"});
    Run(2.0f);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(AutoTest::TestDuration(), 2.0f, 0.05f);

    AutoTest::SwitchAutoTest(false);
    // Three more seconds pass with the test off, and the duration must still read 2.
    Run(3.0f);
    EXPECT_FALSE(AutoTest::IsInstance());
    EXPECT_FALSE(Settings::AutoTest());
    EXPECT_NEAR(AutoTest::TestDuration(), 2.0f, 0.05f);

    // Switching on again without a reset counts on from the last test, so the number goes from 1
    // to 2.
    AutoTest::SwitchAutoTest(true);
    EXPECT_EQ(State().testNumber, 2);
}

TEST_F(AutoTestTest, TimeOutsUseUpALessonsTriesAndOnlyThenFailItsTask)
{
    // One time-out and what it must lead to. The rows share one state and build on each other, so
    // their order matters.
    struct Step
    {
        int lesson;
        int task;
        bool isDone;
        bool failed;
        // Time-outs counted for the lesson after this step; 0 also covers a lesson that has no
        // entry in the map yet.
        int triesAfter;
    };
    // Lesson 9 and 19 stay apart; a Done task that overran is only moved on, unless its
    // lesson's tries are already used up.
    const std::vector<Step> steps = {
        {9, 3, true, false, 0}, {9, 3, false, false, 1}, {19, 5, false, false, 1},
        {9, 4, false, true, 2}, {9, 6, true, true, 2},   {19, 5, false, true, 2},
    };
    // Traced for lesson 9: task 3 done costs no try, task 3 not done makes it 1, task 4 makes it 2
    // and fails. Task 6 is done, but with both tries gone it fails too, and the count stays at 2.
    // Lesson 19 goes from 1 to 2 on its own and fails with task 5.
    for (const Step& step : steps)
    {
        SCOPED_TRACE("lesson " + std::to_string(step.lesson) + " task " + std::to_string(step.task));
        EXPECT_EQ(AutoTest::CountTimeOut(step.lesson, step.task, "crossword", step.isDone, "ru"),
                  step.failed);
        const auto tries = State().tryCountListOfAutoTest.find(step.lesson);
        EXPECT_EQ(tries == State().tryCountListOfAutoTest.end() ? 0 : tries->second, step.triesAfter);
    }
    // Tasks stand in the order they failed, while a lesson or language is listed once however many
    // of its tasks fail: lesson 9 failed with 4 and 6.
    EXPECT_EQ(State().failedTasksList, (std::vector<int>{4, 6, 5}));
    EXPECT_EQ(State().failedLessonsList, (std::vector<int>{9, 19}));
    EXPECT_EQ(State().failedLanguagesList, std::vector<std::string>{"ru"});
    // The Done task 6 is not among the not-done ones.
    EXPECT_EQ(State().notDoneLessonAutoTestList.at(9)->count(6), 0u);

    // The report data comes from the not-done tables, not from the failed lists. Task 3 is
    // therefore in it although it never failed, and task 6 is missing although it did. The type
    // shared by all three tasks is named once.
    const AutoTest::FailedTestData data = AutoTest::GetFailedData();
    EXPECT_EQ(data.LessonsSeq, "9;19");
    EXPECT_EQ(data.TasksSeq, "3;4;5");
    EXPECT_EQ(data.TaskTypesSeq, "crossword");
    EXPECT_EQ(data.LessonsTotal, "2");
    EXPECT_EQ(data.TasksTotal, "3");
}

// A new visit of a lesson stores its own table in place of the last visit's: what the retry
// finished is no longer reported.
TEST_F(AutoTestTest, ANewVisitsTableReplacesTheLastOne)
{
    // The caller's table is stored by shared pointer, not copied: task 4 is added to it after the
    // call and still shows up in the report data.
    auto first = std::make_shared<NotDoneTasks>();
    AutoTest::CountTimeOut(9, 3, "crossword", false, "ru", first);
    first->emplace(4, "match");
    EXPECT_EQ(AutoTest::GetFailedData().TasksSeq, "3;4") << "the stored table is the visit's own";
    // Passing another table for the same lesson drops task 3 from the data. Without a table, as in
    // the test above, time-outs of one lesson gather in the table already stored.
    auto second = std::make_shared<NotDoneTasks>();
    AutoTest::CountTimeOut(9, 4, "match", false, "ru", second);
    EXPECT_EQ(AutoTest::GetFailedData().TasksSeq, "4");
}

TEST_F(AutoTestTest, NotDoneLessonsHoldTheHomeScreenWhileOneHasATryLeft)
{
    // Setting the flag directly is enough for this check, so no driver has to be started and the
    // test holds in every build.
    Settings::SetAutoTest(true);
    EXPECT_FALSE(AutoTest::CheckNotDoneLessons());
    // The first time-out leaves lesson 101 one try, which holds the home screen; the second uses
    // it up, and the lesson no longer counts although its task is still not done.
    AutoTest::CountTimeOut(101, 1, "match", false, "en");
    EXPECT_TRUE(AutoTest::CheckNotDoneLessons());
    AutoTest::CountTimeOut(101, 1, "match", false, "en");
    EXPECT_FALSE(AutoTest::CheckNotDoneLessons());
}

// Done ends every task; a media scene or a shop menu, which has nothing to answer, has played to
// its end once viewed, and no other task has.
TEST(AutoTestEndTest, AMediaSceneOrShopHasPlayedToItsEndOnceViewed)
{
    struct Case
    {
        const char* name;
        TaskChooseAnswers::View view;
        bool scene;
        TaskResult::Status status;
        bool ended;
    };
    using View = TaskChooseAnswers::View;
    using Status = TaskResult::Status;
    // The rows show that neither condition is enough alone: a music scene that is only opened has
    // not ended, and neither has a plain choice that is fully viewed. Done ends a task whatever
    // its view.
    const Case cases[] = {
        {"a music scene viewed", View::Music, true, Status::FullyViewed, true},
        {"an audio-story scene viewed", View::AudioStory, true, Status::FullyViewed, true},
        {"a video list viewed", View::Video, true, Status::FullyViewed, true},
        {"a music scene only opened", View::Music, true, Status::Opened, false},
        {"the shop scene viewed", View::Shop, true, Status::FullyViewed, true},
        {"a plain choice viewed", View::Default, false, Status::FullyViewed, false},
        {"a plain choice done", View::Default, false, Status::Done, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new task for each row, so no view or flag carries over from the row before.
        TaskChooseAnswers task;
        task.view = c.view;
        task.isAdditionalView = c.scene;
        EXPECT_EQ(AutoTest::PlayedToItsEnd(task, static_cast<int>(c.status)), c.ended);
    }
}

// A mini-game with no game for this platform ends at once as not finished, each time: it has
// played to its end as it opens, while one with a bundle here has to be finished.
TEST(AutoTestEndTest, AMiniGameWithoutAGameForThisPlatformHasPlayedToItsEnd)
{
    struct Case
    {
        const char* name;
        // A JSON array as text, put into the task's data as it stands.
        const char* files;
        const char* gameName;
        bool ended;
    };
    // A game needs both a bundle under this platform's key and a name. The first row has the name
    // but only another platform's bundle, the second has the bundle but an empty name.
    const Case cases[] = {
        {"a bundle for another platform only",
         R"([{"type": "binary", "key": "and", "binary_file_url": "/m/and_g"}])", "g", true},
        {"no game name", R"([{"type": "binary", "key": "linux", "binary_file_url": "/m/linux_g"}])", "",
         true},
        {"a bundle for this platform",
         R"([{"type": "binary", "key": "linux", "binary_file_url": "/m/linux_g"}])", "g", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TaskMiniGame task;
        // The file list goes in unquoted as an array, the game name between quotes. A failed parse
        // has to stop the test, because a task left without files or name could satisfy the rows
        // that expect true for the wrong reason.
        ASSERT_TRUE(task.UpdateFromJson(engine::Json::parse(std::string(R"({"data": {"files": )") + c.files +
                                                            R"(}, "additional_data": {"game_name": ")" +
                                                            c.gameName + R"("}})")));
        EXPECT_EQ(AutoTest::EndsNotFinished(task), c.ended);
        // Opened is the earliest status used here: a game that cannot run counts as ended with it
        // already, a playable one does not.
        EXPECT_EQ(AutoTest::PlayedToItsEnd(task, static_cast<int>(TaskResult::Status::Opened)), c.ended);
    }
}

// The limit follows the setting at once, from 180 to 120, without a test being started.
TEST_F(AutoTestTest, TheTaskLimitIsShorterInAnAcceleratedTest)
{
    EXPECT_EQ(AutoTest::TaskTimeLimit(), 180.0f);
    Settings::SetAccelerateTest(true);
    EXPECT_EQ(AutoTest::TaskTimeLimit(), 120.0f);
}

TEST_F(AutoTestTest, LanguagesAreCountedOnceAndAPassOverOneLeadsToTheNext)
{
    if constexpr (!kDeveloperBuild) return;
    AutoTest::SwitchAutoTest(true);
    // Puts an entry into the try counts, so that finding them empty after the language change
    // means something.
    AutoTest::CountTimeOut(101, 1, "match", false, "en");
    AutoTest::OnChangeLanguage();
    EXPECT_TRUE(State().tryCountListOfAutoTest.empty()) << "the records of a language end with it";
    EXPECT_FALSE(AutoTest::isAllLangTested());
    // English is covered and Russian is not, so the answer is to go on to another language.
    EXPECT_TRUE(AutoTest::CheckToChangeLanguage());
    Settings::SetLanguage("ru");
    // Called twice on purpose: the second call for the same language must not add "ru" again.
    AutoTest::OnChangeLanguage();
    AutoTest::OnChangeLanguage();
    EXPECT_EQ(State().langugesList, (std::vector<std::string>{"en", "ru"}));
    EXPECT_TRUE(AutoTest::isAllLangTested());
}

// The end of a cycle over both languages, by the looped-test switch and the failures found.
TEST_F(AutoTestTest, ACycleEndsStopsRestartsOrWaitsAMinuteWithFailures)
{
    if constexpr (!kDeveloperBuild) return;
    struct Case
    {
        const char* name;
        bool looped;
        bool failures;
        // The expected answer of CheckToChangeLanguage: true sends the caller on to the choice of
        // language.
        bool toLanguageControl;
        bool stillOn;
        bool waiting;
        int testNumberAfter;
    };
    // Failures matter only when the test is looped. Then they hold the restart back, so the driver
    // stays on with test number 1; without them the next test, number 2, starts within the call.
    const Case cases[] = {
        {"not looped: stops", false, false, false, false, false, 1},
        {"not looped, failures: stops", false, true, false, false, false, 1},
        {"looped: starts again at once", true, false, true, true, false, 2},
        {"looped, failures: waits", true, true, false, true, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An earlier row may have left the driver running or waiting. Switching off and then
        // resetting makes each row begin as test number 1.
        AutoTest::SwitchAutoTest(false);
        AutoTest::ResetForTests();
        Settings::SetRestartAutotest(c.looped);
        AutoTest::SwitchAutoTest(true);
        // The test was started in English, which is already on its list. Adding Russian completes
        // the cycle, so the check below meets its end instead of asking for another language.
        Settings::SetLanguage("ru");
        AutoTest::OnChangeLanguage();
        // Planted after the start, which would have emptied the list.
        if (c.failures) AutoTest::state.failedLessonsList = {102};
        Run(1.0f);
        EXPECT_EQ(AutoTest::CheckToChangeLanguage(), c.toLanguageControl);
        EXPECT_EQ(AutoTest::IsInstance(), c.stillOn);
        EXPECT_EQ(Settings::AutoTest(), c.stillOn);
        // The instance is null once the test has stopped, so it is asked about the wait only when
        // there is one.
        EXPECT_EQ(AutoTest::IsInstance() && AutoTest::Instance()->IsRestartWaitPending(), c.waiting);
        EXPECT_EQ(State().testNumber, c.testNumberAfter);
        // The next row has to start in English again, or its list would lack that language and the
        // cycle would not be complete.
        Settings::SetLanguage("en");
    }
}

TEST_F(AutoTestTest, TheWaitAfterAFailedLoopedCycleLastsAMinuteThenRestartsOrEnds)
{
    if constexpr (!kDeveloperBuild) return;
    for (const bool stillLooped : {true, false})
    {
        SCOPED_TRACE(stillLooped ? "still looped: restarts" : "switch turned off: ends");
        AutoTest::SwitchAutoTest(false);
        AutoTest::ResetForTests();
        Settings::SetRestartAutotest(true);
        AutoTest::SwitchAutoTest(true);
        Settings::SetLanguage("ru");
        AutoTest::OnChangeLanguage();
        AutoTest::state.failedLessonsList = {102};
        Run(1.0f);
        ASSERT_FALSE(AutoTest::CheckToChangeLanguage());
        // Taken after the cycle's own report, so an unchanged number shows that the second call
        // sent nothing.
        const int reportsAfterCycle = State().testEventNumber;
        EXPECT_FALSE(AutoTest::CheckToChangeLanguage()) << "a second call during the wait";
        EXPECT_EQ(State().testEventNumber, reportsAfterCycle) << "the cycle is reported once";
        // Changed while the wait is running: the decision to restart or end is made when the wait
        // is over, not when it began.
        Settings::SetRestartAutotest(stillLooped);
        // At 59 seconds the wait is still on; two more seconds take it to 61, past the minute.
        Run(59.0f);
        ASSERT_TRUE(AutoTest::IsInstance());
        EXPECT_TRUE(AutoTest::Instance()->IsRestartWaitPending());
        Run(2.0f);
        EXPECT_EQ(AutoTest::IsInstance(), stillLooped);
        if (stillLooped)
        {
            // Looked at only in the looped round, since in the other the driver is gone and its
            // instance is null.
            EXPECT_FALSE(AutoTest::Instance()->IsRestartWaitPending());
            EXPECT_EQ(State().testNumber, 2);
            EXPECT_TRUE(State().failedLessonsList.empty());
        }
        Settings::SetLanguage("en");
    }
}

TEST_F(AutoTestTest, WithoutABackEndReportsAreFilesUnderTheDataFolder)
{
    if constexpr (!kDeveloperBuild) return;
    // A test that starts at the app's first moment has no duration to report yet.
    Run(1.0f);
    AutoTest::SwitchAutoTest(true);
    Run(1.0f);
    // The first report of test 1, so its file is named after the start time, test number 1 and
    // event 0.
    AutoTest::SendCurrentAutoTestReport(true);
    bool kept = false;
    AutoTestReport::Send({{"test_start_time", "5"}, {"test_no", "1"}, {"test_event_no", "1"}}, "shot.png",
                         {1, 2, 3}, [&kept](bool ok) { kept = ok; });
    // Checked with no frames in between: when writing to files, Send calls back before it returns.
    EXPECT_TRUE(kept);
    // A folder that cannot be listed gives an empty list, which fails the count below instead of
    // ending the run.
    const auto files = engine::FileSystem::ListFiles(AutoTestReport::Folder())
                           .value_or(std::vector<std::filesystem::path>{});
    // One JSON file for the driver's report, and a JSON file plus the picture for the report sent
    // by hand.
    ASSERT_EQ(files.size(), 3u);
    const std::string first = std::to_string(State().testStartTimeUnix) + "_1_0.json";
    const auto json =
        engine::JsonUtil::Parse(engine::FileSystem::ReadText(AutoTestReport::Folder() / first).value_or(""));
    ASSERT_TRUE(json);
    // The flag is stored as text with a capital letter, not as a JSON boolean.
    EXPECT_EQ(engine::JsonUtil::GetString(*json, "final"), "True");
    EXPECT_EQ(engine::JsonUtil::GetString(*json, "test_event_no"), "0");
    EXPECT_EQ(engine::FileSystem::ReadBytes(AutoTestReport::Folder() / "shot.png")
                  .value_or(std::vector<std::uint8_t>{}),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(server->Count("/api/sessions/autotest/5_1"), 0);
}

TEST_F(AutoTestTest, WithABackEndTheSessionKeyTravelsInTheFormNeverInTheAddress)
{
    // With a key stored, the report goes to the server and the data folder stays unused, as the
    // last expectation checks.
    Settings::SetSessionKey("key-of-the-session-1234");
    bool answered = false;
    AutoTestReport::Send({{"test_start_time", "5"}, {"test_no", "2"}, {"test_event_no", "0"}}, "shot.png",
                         {9}, [&answered](bool) { answered = true; });
    // Here the answer takes frames to arrive, so the test steps until the callback has run.
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The path ends in the start time and the test number, 5 and 2; the event number is not part
    // of it.
    EXPECT_EQ(requests[0].path, "/api/sessions/autotest/5_2");
    EXPECT_EQ(requests[0].query.find("key-of-the-session"), std::string::npos);
    // The fields are read from the form if it has any, otherwise from the plain parameters.
    const auto fields = requests[0].form.empty() ? requests[0].params : requests[0].form;
    ASSERT_EQ(fields.count("session_key"), 1u);
    EXPECT_EQ(fields.find("session_key")->second, "key-of-the-session-1234");
    EXPECT_EQ(fields.count("screenshot"), 1u);
    EXPECT_FALSE(engine::FileSystem::Exists(AutoTestReport::Folder()));
}

TEST_F(AutoTestTest, AReportWaitsForATestToHaveRun)
{
    // No test was started, so there is no duration to report and not even the folder is created.
    AutoTest::SendCurrentAutoTestReport(false);
    EXPECT_FALSE(engine::FileSystem::Exists(AutoTestReport::Folder()));
}

} // namespace
} // namespace pelluvia::test

namespace pelluvia::test
{
namespace
{

// The developer keys reach the test and the console only in a developer build.
TEST_F(AutoTestTest, TheShellsDeveloperHooksAreLiveOnlyInADeveloperBuild)
{
    engine::Signal<> logConsoleRequested;
    engine::Signal<bool> autoTestSwitchRequested;
    DevtoolsWiring::ConnectShellHooks(main->GetObject(), logConsoleRequested, autoTestSwitchRequested);
    // Outside a developer build nothing subscribes, so raising the signals below reaches nobody
    // and the setting stays off.
    EXPECT_EQ(autoTestSwitchRequested.SubscriberCount(), kDeveloperBuild ? 1u : 0u);
    EXPECT_EQ(logConsoleRequested.SubscriberCount(), kDeveloperBuild ? 1u : 0u);
    Run(1.0f);
    autoTestSwitchRequested.Raise(true);
    EXPECT_EQ(AutoTest::IsInstance(), kDeveloperBuild);
    EXPECT_EQ(Settings::AutoTest(), kDeveloperBuild);
    autoTestSwitchRequested.Raise(false);
    EXPECT_FALSE(AutoTest::IsInstance());
}

} // namespace
} // namespace pelluvia::test
