/*
 * Runs starts of the app on a simulated clock and checks what they leave behind in settings,
 * analytics events, the scene stack and the log. State stored beforehand picks the path: the
 * recorded version decides between fresh install, update and plain restart, the age and the wizard
 * flag decide the first screen, and a stored lesson is reopened. Most tests therefore fill the
 * settings first, call StartApp and then read the results. Others attach the StartupSequence
 * themselves and step single frames, or call methods of the main component directly for the lesson
 * restart, the welcome-back check and the splash progress.
 */
#include "tests/shell/ShellFixture.h"

#include "app/BackController.h"
#include "content/Lesson.h"
#include "devtools/Console.h"
#include "engagement/DeepLinkCtrl.h"
#include "engagement/EngagementFlow.h"
#include "app/DeveloperFlags.h"
#include "settings/Features.h"
#include "engagement/OneSignalHelper.h"
#include "platform/PushClient.h"
#include "home/HomeScene.h"
#include "player/LessonScene.h"
#include "platform/TimeUtils.h"
#include "shell/AppTemplates.h"
#include "shell/HandleLoadingIndicator.h"
#include "shell/LoadingProgress.h"
#include "shell/StartupSequence.h"
#include "tasks/framework/TaskScript.h"
#include "ui/dialogs/DialogM.h"

#include "app/AppConfig.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Fault = ::test::TestServer::Fault;

// A start on the fake clock with the shipped built-in resources; the staging host is the
// loopback server, which answers nothing (every document is a 404) unless a test sets files.
class StartupStagesTest : public ShellTest
{
protected:
    std::vector<std::string> EventNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsClient::Instance().Events())
            names.push_back(event.name);
        return names;
    }
    // Returns the keys in the order the properties iterate. The order expected for AppStart is not
    // alphabetical, so the checks depend on properties keeping the order in which they were added.
    static std::vector<std::string> Keys(const AnalyticsClient::Properties& properties)
    {
        std::vector<std::string> keys;
        for (const auto& entry : properties)
            keys.push_back(entry.first);
        return keys;
    }
};

TEST_F(StartupStagesTest, AFreshInstallMigratesNothingAndOpensTheWizardOverTheHomeScreen)
{
    // Starts from false, so that the true found after the start must have been set by the start
    // itself.
    Settings::SetIsScoresMigrated(false);
    ASSERT_TRUE(StartApp());

    // 16 is the stage a completed start ends on; the start of an older installation further down
    // ends on the same number.
    EXPECT_EQ(start->Stage(), 16);
    EXPECT_TRUE(main->isFreshAppInstall);
    EXPECT_FALSE(main->isFreshAppUpdate);
    EXPECT_EQ(Settings::GetString("first_install_app_version", ""), Settings::APP_VERSION());
    EXPECT_EQ(Settings::GetString("app_version", ""), Settings::APP_VERSION());
    EXPECT_TRUE(Settings::IsScoresMigrated());
    EXPECT_TRUE(Settings::IsLvlBugMigrated());
    EXPECT_TRUE(main->isShowingWizard);

    // The home screen is built under the wizard without its screen event.
    EXPECT_TRUE(HomeScene::isGameObject());
    // front() below needs a non-empty stack, hence ASSERT rather than EXPECT.
    ASSERT_FALSE(AppRoot::session.scenesStack.empty());
    EXPECT_EQ(AppRoot::session.scenesStack.front(), "HomeScene");
    for (const auto& event : Events("loadScene"))
        EXPECT_NE(Text(event.properties, "scene"), "HomeScene");
    EXPECT_EQ(Events("loadScene").size(), 1u) << "the wizard's own screen";

    const auto starts = Events("AppStart");
    ASSERT_EQ(starts.size(), 1u);
    const std::vector<std::string> startKeys = Keys(starts.front().properties);
    // Guards begin() + 4 below. Only the first four keys and their order are fixed; further keys
    // may follow them.
    ASSERT_GE(startKeys.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(startKeys.begin(), startKeys.begin() + 4),
              (std::vector<std::string>{"appVersion", "devMode", "bundleId", "deviceUniqueId"}));
    EXPECT_TRUE(Events("AppUpdated").empty());
    EXPECT_TRUE(main->didMainStartCompleted);
    EXPECT_TRUE(main->didMainStartCompletedWithHome);
    EXPECT_TRUE(PelluviaController::isSandboxExist);
}

TEST_F(StartupStagesTest, AnUpdateReportsTheOldVersionAndRunsTheDeveloperReset)
{
    KnownUser();
    // A stored version that differs from the current one makes this start an update. Patch 84 is
    // the last one that still gets the developer reset; 85 no longer does.
    Settings::SetString("app_version", "2.0.84");
    Settings::SetDeveloperMode(true);
    ASSERT_TRUE(StartApp());

    EXPECT_TRUE(main->isFreshAppUpdate);
    EXPECT_EQ(main->oldVersion, "2.0.84");
    EXPECT_EQ(Settings::GetString("app_version", ""), Settings::APP_VERSION());
    const auto updated = Events("AppUpdated");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(Text(updated.front().properties, "oldVersion"), "2.0.84");
    EXPECT_EQ(Text(updated.front().properties, "appVersion"), Settings::APP_VERSION());
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "resetting app Dev flag and download flag for 6 lessons!"), 1);
    EXPECT_FALSE(Settings::DeveloperMode());
}

// The hand's idle waits follow the edition the app starts as: the first branded edition waits
// 60 s and then 120 s, the others 7, 14, 28, 60 and 120 s.
// The creation step attaches the push helper before the start runs; the start's preparation
// sets the push client up through it.
TEST_F(StartupStagesTest, TheCreationStepAttachesThePushHelperThatTheStartSetsUp)
{
    KnownUser();
    start = main->GetObject().AddComponent<StartupSequence>();
    ASSERT_NE(main->oneSignalHelper.Get(), nullptr);
    EXPECT_EQ(main->oneSignalHelper.Get(), main->GetObject().GetComponent<OneSignalHelper>());
    // No frame has run since the component was attached, so attaching alone must not initialize
    // the client.
    EXPECT_FALSE(PushClient::IsInitialized());
    ASSERT_TRUE(RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1));
    // Waits separately, because the client may become ready some frames after the sequence reports
    // that it is done.
    EXPECT_TRUE(RunUntil([] { return PushClient::IsInitialized(); }, 0.1));
}

// The first frame shows the splash of the creation step with the first stage's clock started,
// and nothing of that stage's slower work: the log console, the base objects and the feature
// document's fetch come in the next frame.
TEST_F(StartupStagesTest, TheFirstFrameDrawsTheSplashBeforeTheFirstStagesWork)
{
    KnownUser();
    start = main->GetObject().AddComponent<StartupSequence>();
    // The frames are driven one at a time here; StartApp would run past the state between the
    // first and the second frame.
    driver.Step(0.1);
    ASSERT_NE(LoadingProgress::IsInstance(), nullptr);
    EXPECT_TRUE(LoadingProgress::IsInstance()->ActiveSelf());
    EXPECT_NE(LoadingProgress::Instance().Background(), nullptr) << "the splash picture is up";
    // Still stage 0 after a whole frame: the sequence yields once before the stage's real work,
    // which gives the splash a frame to be drawn in.
    EXPECT_EQ(start.Get()->Stage(), 0);
    EXPECT_NE(main->GetObject().GetComponent<DeepLinkCtrl>(), nullptr);
    EXPECT_TRUE(LoadingProgress::Instance().TimerEnabled()) << "the slow automatic progress runs";
    EXPECT_FALSE(PelluviaController::console) << "no log console in the splash's frame";
    EXPECT_FALSE(PelluviaController::oObjects) << "no base objects in the splash's frame";

    driver.Step(0.1);
    EXPECT_TRUE(PelluviaController::console);
    EXPECT_TRUE(PelluviaController::oObjects);
    // The start must also run to its end from here, not just get through the two frames checked
    // above.
    ASSERT_TRUE(RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1));
}

// The root component follows the app into the background and back: both are reported with the
// screen and the time spent in the state before; the first return runs only the reminder part,
// a later one also refreshes the catalogue. Quitting reports "appQuit" and, when the server asks,
// keeps the new font for the next start.
TEST_F(StartupStagesTest, BackgroundForegroundAndQuitRunTheFlowsAndAreReported)
{
    KnownUser();
    ASSERT_TRUE(StartApp());
    // Two seconds of fake time in the foreground before the app is sent to the background.
    driver.Steps(20, 0.1);
    main->OnApplicationPause(true);
    const auto background = Events("appBackground");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(Text(background[0].properties, "flavor"), "appPause");
    EXPECT_EQ(Text(background[0].properties, "scene"), "HomeScene");
    EXPECT_GT(Settings::TimePutToBackground(), 0);

    // 40 frames of 0.1 s are 4 s in the background, which leaves a margin over the 3 s checked
    // below.
    driver.Steps(40, 0.1);
    main->OnApplicationPause(false);
    const auto foreground = Events("appForeground");
    ASSERT_EQ(foreground.size(), 1u);
    // The position counts as well: timeInMode has to be the second property of the event.
    EXPECT_EQ(Keys(foreground[0].properties).at(1), "timeInMode");
    EXPECT_GT(AppRoot::session.totalTimeSpentInBackground, 3.0f);
    EXPECT_GT(Settings::TimeCameToForeground(), 0);
    // The first return clears this flag, and that is what sends the next return down the path that
    // also refreshes the catalogue.
    EXPECT_FALSE(EngagementFlow::state.isFirstForeground);

    // Not the first return: the catalogue is refreshed.
    ASSERT_TRUE(RunUntil([&] { return !main->TryToUpdateLessonsJsonCo.IsRunning(); }, 0.1));
    driver.Steps(20, 0.1);
    main->OnApplicationPause(true);
    driver.Steps(20, 0.1);
    main->OnApplicationPause(false);
    // The wait above saw this routine idle, so it has been started again since. It is checked
    // before another frame is driven, while the refresh cannot have finished in a later frame.
    EXPECT_TRUE(main->TryToUpdateLessonsJsonCo.IsRunning());
    EXPECT_EQ(Events("appForeground").size(), 2u);

    // Feature flags hold text, so the value is the word true; quitting turns it into the integer 1
    // in the settings.
    Features::flags["enableNewFont"] = "true";
    main->OnApplicationQuit();
    EXPECT_EQ(Events("appQuit").size(), 1u);
    EXPECT_EQ(Settings::GetInt(DeveloperFlags::IsNewFont, 0), 1);
}

TEST_F(StartupStagesTest, TheFirstBrandedEditionStartsWithItsLongerHandWaits)
{
    // The edition is set before the sequence is attached, because the hand waits are already
    // settled after a single frame.
    AppConfig::flavor = AppFlavor::Tovenka;
    main->GetObject().AddComponent<StartupSequence>();
    driver.Step();
    EXPECT_EQ(TaskScript::logTimeouts, (std::vector<float>{60.0f, 120.0f}));
}

// Patch 85 is the first release past the reset: an update from it keeps developer mode.
TEST_F(StartupStagesTest, AnUpdateFromPatch85KeepsDeveloperMode)
{
    // Same preparation as in the update from 2.0.84, with the patch one higher, so the different
    // outcome comes from the version alone.
    KnownUser();
    Settings::SetString("app_version", "2.0.85");
    Settings::SetDeveloperMode(true);
    ASSERT_TRUE(StartApp());

    EXPECT_TRUE(main->isFreshAppUpdate);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "resetting app Dev flag and download flag for 6 lessons!"), 0);
    EXPECT_TRUE(Settings::DeveloperMode());
    EXPECT_EQ(TaskScript::logTimeouts.size(), 5u) << "this edition keeps the five hand waits";
}

// Each half of the stored data is filled from the other: the finished sequence goes to the
// doneMost sequence, and the doneMost counts go to the finished counts. The total 3 is carried
// over as well but checked only as a lower bound.
TEST_F(StartupStagesTest, AnUpdateFromTheBrokenCounterReleasesRepairsTheFinishedCounter)
{
    KnownUser();
    Settings::SetString("app_version", "2.0.287");
    Settings::SetString("lesson_finished_sequence", "en:7;");
    Settings::SetString("lesson_doneMost_cnts", "7_en==2;;");
    Settings::SetInt("lesson_doneMost_total", 3);
    ASSERT_TRUE(StartApp());

    EXPECT_EQ(Settings::GetString("lesson_doneMost_sequence", ""), "en:7;");
    EXPECT_EQ(Settings::GetString("lesson_finished_cnts", ""), "7_en==2;;");
    EXPECT_GE(Settings::GetInt("lesson_finished_total", 0), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "fixing LessonFinished counter!"), 1);
}

TEST_F(StartupStagesTest, ThePatchNumberDecidesTheDeveloperReset)
{
    struct Row
    {
        const char* version;
        int patch;
    };
    for (const Row& row : {Row{"2.0.84", 84}, Row{"2.0.85", 85}, Row{"3.1", 0}, Row{"2.0.x", 0},
                           Row{"2.0.12.7", 12}, Row{"", 0}, Row{"2.0.", 0}})
    {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(StartupSequence::PatchOf(row.version), row.patch);
    }
}

// Without network the documents end by their time limits; the no-internet dialog is shown and
// the first screen still opens.
TEST_F(StartupStagesTest, WithoutNetworkTheStartEndsWithTheNoInternetDialogOverHome)
{
    KnownUser();
    ServerHosts::staging = server->AddRefusingHost();
    ASSERT_TRUE(StartApp());

    EXPECT_FALSE(main->isHostReachable);
    // The log carries the translated text, so the expected line is built from the same translation
    // instead of a fixed English sentence.
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "DialogM:  " + Localization::Translate("NoInternet")), 1);
    EXPECT_TRUE(HomeScene::isGameObject());
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene"}));
    // The home screen's build closes dialogs; this one was shown before it and stays over it.
    EXPECT_TRUE(DialogM::isShown());
    EXPECT_FALSE(DialogM::IsPreventDestroy());
}

// A server that accepts and then sends nothing holds stage 0 only up to its 5 s limit.
TEST_F(StartupStagesTest, ASlowServerHoldsTheStartOnlyForTheDocumentsTimeLimits)
{
    KnownUser();
    // Both the zipped and the plain document stall, so falling back from one to the other does not
    // help. The 60 s are far beyond the 20 s allowed below; a start that waited for the server to
    // answer would fail the test.
    server->Script("/api/v6/additional_data.json.zip", Fault::Stall, 60.0);
    server->Script("/api/v6/additional_data.json", Fault::Stall, 60.0);
    // Read from the world's clock, so the limit counts simulated seconds and does not depend on
    // how fast the machine runs.
    const double before = driver.world.GetTime().RealtimeSinceStartup();
    ASSERT_TRUE(StartApp());
    server->Release();

    EXPECT_FALSE(main->isHostReachable);
    EXPECT_TRUE(HomeScene::isGameObject());
    EXPECT_LT(driver.world.GetTime().RealtimeSinceStartup() - before, 20.0) << "fake seconds";
}

TEST_F(StartupStagesTest, TheObsoleteListsMigrateOnceInAnOlderInstallation)
{
    KnownUser();
    InstallLanguages({"en"}, {"en-us"});
    // Entries are lesson number and language joined by a hyphen and separated by semicolons. After
    // the start the keys themselves must be gone, not merely emptied.
    Settings::SetString("lessons-published", "3-en;4-en");
    Settings::SetString("assets-downloaded-for", "3-en");
    ASSERT_TRUE(StartApp());

    EXPECT_FALSE(Store().Has("lessons-published"));
    EXPECT_FALSE(Store().Has("assets-downloaded-for"));
    EXPECT_EQ(start->Stage(), 16);
}

// Whether the first screen is the wizard: it opens when it was never completed or no age is
// stored.
class FirstScreenTest : public StartupStagesTest,
                        public ::testing::WithParamInterface<std::tuple<std::string, int, bool>>
{
};

TEST_P(FirstScreenTest, TheWizardOpensWhenNotCompletedOrWithoutAnAge)
{
    const auto [age, wizardShown, wizard] = GetParam();
    // The current version on record makes this a plain restart, so a wizard that opens does so
    // because of the age or the flag and not because of a fresh install.
    Settings::SetString("app_version", Settings::APP_VERSION());
    Settings::SetUserAgeString(age);
    Settings::SetInt("wizard_shown", wizardShown);
    ASSERT_TRUE(StartApp());

    // isShowingWizard follows wizard_shown alone. For age 0 with wizard_shown 1 the wizard is
    // expected as the first screen while this flag stays false, so it cannot be compared with the
    // third parameter.
    EXPECT_EQ(main->isShowingWizard, wizardShown != 1);
    ASSERT_FALSE(AppRoot::session.scenesStack.empty());
    EXPECT_EQ(AppRoot::session.scenesStack.front(), "HomeScene");
    // Set by any loadScene event that names the home screen, since other screens may report one
    // too.
    bool homeEvent = false;
    for (const auto& event : Events("loadScene"))
        homeEvent |= Text(event.properties, "scene") == "HomeScene";
    EXPECT_EQ(homeEvent, !wizard) << "the wizard records home without its event";
    // The back stack is checked only for the rows that open home directly; there home is the first
    // entry and the next step back leaves the app.
    if (!wizard)
    {
        ASSERT_FALSE(BackController::Entries().empty());
        EXPECT_EQ(BackController::Entries().front().type, BackController::SceneType::Home);
        EXPECT_TRUE(BackController::isNextExit);
    }
}

// An empty age and the age 0 both count as no age. The row with 0 and 1 tests the missing age
// alone, the row with 7 and 0 the unfinished wizard alone; only 7 with 1 opens home.
INSTANTIATE_TEST_SUITE_P(AgesAndWizard, FirstScreenTest,
                         ::testing::Values(std::make_tuple("", 0, true), std::make_tuple("7", 1, false),
                                           std::make_tuple("0", 1, true), std::make_tuple("7", 0, true)));

// The unfinished lesson reopens at the first screen when it can.
TEST_F(StartupStagesTest, TheUnfinishedLessonReopensAtStart)
{
    KnownUser();
    Settings::SetLastLessonId(101);
    // Task 0 is a real position, the first task. The value for no task is -1, which the next test
    // uses.
    Settings::SetLastTaskId(0);
    ASSERT_TRUE(StartApp());

    EXPECT_TRUE(PelluviaController::_LessonScene);
    // The stack holds the lesson alone: home was not opened underneath it first.
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"LessonScene"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Restarting a lesson #101 at task #0"), 1);
}

TEST_F(StartupStagesTest, ALessonThatCannotReopenLeavesTheHomeScreen)
{
    struct Row
    {
        int lesson;
        int task;
        const char* logged;
    };
    KnownUser();
    ASSERT_TRUE(StartApp());
    // Lesson 999 is not in the catalogue and is refused with a log line. A task of -1 and a lesson
    // of 0 mean there is nothing to resume, so those rows expect the refusal without checking for
    // a message.
    for (const Row& row :
         {Row{999, 0, "can't show previous lesson as it's null"}, Row{101, -1, nullptr}, Row{0, 0, nullptr}})
    {
        SCOPED_TRACE(row.lesson);
        Settings::SetLastLessonId(row.lesson);
        Settings::SetLastTaskId(row.task);
        log.Clear();
        EXPECT_FALSE(main->RestartLesson());
        EXPECT_FALSE(PelluviaController::_LessonScene);
        if (row.logged)
        {
            EXPECT_EQ(log.Count(engine::LogLevel::Log, row.logged), 1);
        }
    }
    // The flag lifts the refusal for task -1: the same lesson and task that returned false in the
    // loop now reopen.
    main->startingNextLessonAfterEngagement = true;
    Settings::SetLastLessonId(101);
    Settings::SetLastTaskId(-1);
    EXPECT_TRUE(main->RestartLesson()) << "after an engagement scene even task -1 reopens";
}

TEST_F(StartupStagesTest, ALinkThatOpenedTheAppIsFollowedOnceHomeIsShown)
{
    KnownUser();
    // Set before the start, as a link that launched the app is there before any of its code runs.
    DeepLinkEvents::launchUrl = "https://pelluvia.org/#/en-us/level1/101";
    ASSERT_TRUE(StartApp());

    ASSERT_TRUE(Main::deepLinkCtrl);
    // lastHash is the part of the link after the number sign, with its leading slash.
    EXPECT_EQ(Main::deepLinkCtrl->lastHash, "/en-us/level1/101");
    EXPECT_TRUE(Main::deepLinkCtrl->lastIsExDeepLink);
    // Exactly one: neither the start nor the home screen may follow the link a second time.
    EXPECT_EQ(Main::deepLinkCtrl->gotoCount, 1);
}

// ---- the welcome-back timing (the scene itself is the engagement flow's) ----

TEST_F(StartupStagesTest, TheWelcomeBackTimingTable)
{
    struct Row
    {
        const char* what;
        std::int64_t foregroundAgo; // 0: never stored
        std::int64_t shownAgo;      // -1: never shown
        std::int64_t rewardAgo;
        std::int64_t notifyAgo; // -1: no reminder set
        bool afterTap;
        bool due;
    };
    // The last two rows differ only in the reminder. The app was left 200 s ago: a reminder due
    // 100 s ago fired while it was away and makes the scene due, even though it was shown 10 s
    // ago; one due 250 s ago had fired before the app was left and changes nothing. The two rows
    // before them show that a tap makes up for a recent reward.
    const Row rows[] = {
        {"first test after installation", 100, -1, 100000, -1, false, false},
        {"too short in the background", 30, 5000, 30000, -1, true, false},
        {"long since welcome and reward", 100, 4000, 30000, -1, false, true},
        {"long since welcome, tapped", 100, 4000, 10, -1, true, true},
        {"long since welcome only", 100, 4000, 10, -1, false, false},
        {"back after the reminder fired", 200, 10, 10, 100, false, true},
        {"left after the reminder fired", 200, 10, 10, 250, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Taken anew for each row, so the ages in the table are measured from the moment of the
        // check.
        const std::int64_t now = TimeUtils::EpochSeconds();
        Settings::SetLastTimeRunningInForeground(row.foregroundAgo > 0 ? now - row.foregroundAgo : 0);
        Settings::SetWelcomeShownTimeSecUtc(row.shownAgo < 0 ? 0 : now - row.shownAgo);
        Settings::SetWelcomeRewardAcceptedTimeSecUtc(now - row.rewardAgo);
        Settings::SetUserNotifyTimeActuallySetSecUtc(row.notifyAgo < 0 ? Settings::UserNotifyTimeNotYetSet
                                                                       : now - row.notifyAgo);
        EXPECT_EQ(main->TestIfShouldShowWelcome(row.afterTap), row.due);
        // The check also writes: when no showing was ever stored it records the current time as
        // one, so the waiting period begins with the first check instead of the scene opening at
        // once.
        if (row.shownAgo < 0)
        {
            EXPECT_EQ(Settings::WelcomeShownTimeSecUtc(), now);
        }
    }
}

// A notification tapped within 3 s of coming back runs the welcome-back check as a tap; a later
// tap only keeps the flag.
TEST_F(StartupStagesTest, ANotificationTapSoonAfterComingBackAsksForTheWelcomeBackScene)
{
    KnownUser();
    ASSERT_TRUE(StartApp());
    const std::int64_t now = TimeUtils::EpochSeconds();
    // 100 s away and 4000 s since the last showing match the tapped row of the table above, so
    // only the time since coming back decides here.
    Settings::SetLastTimeRunningInForeground(now - 100);
    Settings::SetWelcomeShownTimeSecUtc(now - 4000);
    const auto asked = [&] { return log.Count(engine::LogLevel::Log, "because of <afterTap>"); };
    // The start may have logged such a line already, so the checks compare with this count and not
    // with zero.
    const int before = asked();
    main->timeOfLastForegroundEvent = static_cast<float>(TimeUtils::RealtimeSinceStartup()) - 10.0f;
    main->OnNotificationTap();
    EXPECT_TRUE(main->isNotificationTap());
    EXPECT_EQ(asked(), before) << "10 s after coming back";
    main->timeOfLastForegroundEvent = static_cast<float>(TimeUtils::RealtimeSinceStartup()) - 1.0f;
    main->OnNotificationTap();
    EXPECT_EQ(asked(), before + 1) << "1 s after coming back";
}

TEST_F(StartupStagesTest, TheWelcomeBackSceneNeverOpensBeforeTheStartCompleted)
{
    // An age is stored so that a missing one cannot be the reason for the refusal; the start has
    // simply not run.
    Settings::SetUserAgeString("7");
    EXPECT_FALSE(main->ShowWelcomeIfNeeded(false, true));
    EXPECT_TRUE(Events("loadScene").empty());
}

// ---- the splash ----

// A stage's share of the bar takes at least its share of 0.7 s; the time the stage's work
// took counts towards it.
TEST_F(StartupStagesTest, EachSplashStepWaitsForItsShareOfTheMinimumTime)
{
    struct Row
    {
        const char* what;
        float previous;
        float target;
        double workSeconds;
        float wait;
        float shownAtOnce;
    };
    // The share is the distance to the target out of 100, times 0.7 s: from 0 to 50 gives 0.35 s.
    // From 0 to 20 gives 0.14 s; with 0.07 s of work done, 0.07 s remain and the bar stands
    // halfway, at 10. Work longer than the share, an unchanged target or a lower one leaves no
    // wait, and the bar is at the target at once.
    const Row rows[] = {
        {"no work: the whole share", 0.0f, 50.0f, 0.0, 0.35f, 0.0f},
        {"half the share spent", 0.0f, 20.0f, 0.07, 0.07f, 10.0f},
        {"longer than the share", 30.0f, 50.0f, 0.5, 0.0f, 50.0f},
        {"the same target again", 70.0f, 70.0f, 0.0, 0.0f, 70.0f},
        {"back down", 85.0f, 30.0f, 0.0, 0.0f, 30.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        main->targetLoadingProgress = row.previous;
        // stTime marks when the stage's work began; the step after it lets the row's work time
        // pass on the same clock.
        main->stTime = static_cast<float>(driver.world.GetTime().RealtimeSinceStartup());
        driver.Step(row.workSeconds);
        // The routine runs up to its first wait as soon as it is started, so its results can be
        // read here without driving a frame.
        const engine::RoutineHandle step = main->StartRoutine(main->setTargetProgressAndWait(row.target));
        EXPECT_NEAR(main->additionalSplashProgressTime, row.wait, 1e-4);
        // With the same target again both the distance and its share of time are 0, and dividing
        // one by the other would give NaN.
        EXPECT_FALSE(std::isnan(main->additionalSplashProgressPct));
        EXPECT_NEAR(main->animatedLoadingProgress, row.shownAtOnce, 1e-3);
        EXPECT_EQ(main->targetLoadingProgress, row.target);
        // The bar reaches the target when the wait ends.
        EXPECT_NEAR(main->SplashProgressAt(main->stTime + main->additionalSplashProgressTime), row.target,
                    1e-3);
        driver.StepUntil([&] { return !step.IsRunning(); }, 0.01, std::chrono::microseconds(0),
                         std::chrono::seconds(2));
        EXPECT_FALSE(step.IsRunning());
    }
}

TEST_F(StartupStagesTest, AHiddenBarStaysActiveOutOfViewAndAVisibleOneStaysVisible)
{
    // No start runs in this test, so the templates the bar is built from are registered by hand.
    AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    LoadingProgress& bar = LoadingProgress::Instance();
    bar.Hide();
    // The first argument asks for a hidden bar. From the hidden state that moves it to y = 2000,
    // still active; the same call further down finds the bar visible and leaves it at 0.
    main->ShowLoadingBar(true, true, 0.0f);
    EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    EXPECT_EQ(bar.GetObject().Position().y, 2000.0f);
    main->ShowLoadingBar(false, true, 0.0f);
    EXPECT_EQ(bar.GetObject().Position().y, 0.0f);
    main->ShowLoadingBar(true, true, 0.0f);
    EXPECT_EQ(bar.GetObject().Position().y, 0.0f) << "once visible it stays until hidden";
    EXPECT_FALSE(bar.Background()) << "a simple show drops the splash picture";
    PelluviaController::HideLoadingIndicator();
    EXPECT_FALSE(PelluviaController::IsLoadingIndicatorActive());
}

TEST_F(StartupStagesTest, TheSlowAutomaticProgressShowsFortyPercentAfterTenSeconds)
{
    AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    LoadingProgress& bar = LoadingProgress::Instance();
    bar.Show(false, true, 0.0f);
    bar.SetProgress(30.0f);
    // A tick waits for the first frame at or past its 0.1 s, so with 10 ms frames it comes
    // every 10 or 11 frames.
    driver.Steps(1110, 0.01);
    // 1110 frames are 11.1 s. Even with 11 frames to a tick that is 100 ticks, enough to go from
    // 30 to 40 at about 0.1 a tick; the upper bound catches a bar that runs too fast.
    EXPECT_GE(bar.ProgressValue(), 40.0f);
    EXPECT_LT(bar.ProgressValue(), 41.0f);
}

TEST_F(StartupStagesTest, ABusyBarScrollsItsStripesLeft)
{
    engine::Object& bar = driver.world.CreateObject("BusyBar");
    auto& renderer = bar.AddComponent<engine::MeshRenderer>();
    renderer.material = std::make_shared<engine::Material>();
    auto& stripes = bar.AddComponent<HandleLoadingIndicator>();
    stripes.offsetSpeed = 2.0f;
    driver.Steps(30, 0.01);
    // 30 frames of 0.01 s at a speed of 2 move the texture by 0.6; the negative sign is the scroll
    // to the left. The tolerance absorbs the rounding of 30 float additions.
    EXPECT_NEAR(renderer.material->mainTextureOffset.x, -0.6f, 1e-3);
    EXPECT_EQ(renderer.material->mainTextureScale, engine::Vec2(8.0f, 1.0f));
}

TEST_F(StartupStagesTest, TheSplashPictureCoversTheScreen)
{
    struct Row
    {
        float width, height, expectedW, expectedH;
    };
    // A screen of the picture's own size keeps it exactly. In the other rows both sides are the
    // screen's plus one, so no gap shows at the edges; 2000 x 720 gives 2001 x 721, which means
    // the picture's proportions are not kept.
    for (const Row& row : {Row{1280, 720, 1280, 720}, Row{2000, 720, 2001, 721}, Row{1280, 1000, 1281, 1001}})
    {
        const engine::Vec2 size = LoadingProgress::BackgroundSize(row.width, row.height, 1280.0f, 720.0f);
        EXPECT_NEAR(size.x, row.expectedW, 0.01f);
        EXPECT_NEAR(size.y, row.expectedH, 0.01f);
    }
}

} // namespace
} // namespace pelluvia::test
