/*
 * Checks when the app may interrupt the child with a prompt, which prompt it picks, and what it
 * remembers afterwards. EngagementFlow::Decide turns facts and counters into a decision, and
 * CountDecision then writes that decision into the counters; both are tested on plain values,
 * without a fixture. The fixture tests cover the parts that touch stored settings, analytics
 * events and scheduled notifications. These share static state, so the fixture resets it around
 * each test. Most tests are tables in which a row differs from a passing case by as little as
 * possible.
 */
#include "tests/app/AppTestFixture.h"

#include "engagement/EngagementFlow.h"

#include "app/AppRoot.h"
#include "platform/AnalyticsClient.h"
#include "platform/NotificationScheduler.h"
#include "platform/TimeUtils.h"

#include <vector>

#include <string>

namespace pelluvia::test
{
namespace
{

using Facts = EngagementFlow::Facts;
using Counters = EngagementFlow::Counters;
using Prompt = EngagementFlow::Prompt;

// A check that may engage: engagement allowed, long enough since install and in lessons,
// enough tasks, every scene ready, no paper scene.
Facts Ready()
{
    // With empty counters these facts lead to the Notify prompt. Other cases copy them and change
    // a field or two, so a different outcome can be traced to that change. Fields not set here,
    // such as notifyMinute and the paper ones, keep their defaults.
    Facts f;
    f.installSeconds = 1000;
    f.appRunSeconds = 100.0;
    f.lessonCount = 10;
    f.okToEngage = true;
    f.totalTimeSpentOnLessons = 500.0f;
    f.lastActiveLesson = 3;
    f.totalTasksFinished = 6;
    f.totalLessonsDone = 1;
    f.welcomeReady = true;
    f.rateReady = true;
    f.shareReady = true;
    return f;
}

// Adds a ready paper scene to facts that otherwise pass. When the paper step picks nothing, the
// decision therefore falls through to Notify, which is what the negative paper rows expect.
Facts WithPaper(float intro, float regular, float total)
{
    Facts f = Ready();
    f.paperReady = true;
    f.introProgress = intro;
    f.regularProgress = regular;
    f.totalProgress = total;
    return f;
}

struct FlowCase
{
    const char* name;
    Facts facts;
    Counters counters;
    // Forcing lifts the install-time and automatic-test gates, but not the empty catalogue or the
    // server's refusal.
    bool mustShow;
    Prompt prompt;
    // Tells apart two kinds of Prompt::None: stopped at a gate (false), or arrived at the choice
    // among reminder, rate and share with none of them due (true). Paper prompts are picked
    // earlier, so they leave it false.
    bool choiceReached;
};

// One earlier reminder question is enough for the flow to move on from Notify to Rate.
Counters NotifyAsked()
{
    Counters c;
    c.timesQuestionAboutNotificationsAsked = 1;
    return c;
}

TEST(EngagementDecisionTest, Table)
{
    Facts freshInstall = Ready();
    freshInstall.installSeconds = 60;
    Facts justStarted = Ready();
    justStarted.appRunSeconds = 10.0;
    Facts emptyCatalogue = Ready();
    emptyCatalogue.lessonCount = 0;
    Facts notOk = Ready();
    notOk.okToEngage = false;
    Facts autoTest = Ready();
    autoTest.autoTest = true;
    Facts autoTestAllowed = autoTest;
    autoTestAllowed.engagementDuringAutoTest = true;
    Facts noLesson = Ready();
    noLesson.lastActiveLesson = 0;
    Facts shortInLessons = Ready();
    shortInLessons.totalTimeSpentOnLessons = 60.0f;
    // Four finished tasks are too few, while the six in Ready pass.
    Facts fewTasks = Ready();
    fewTasks.totalTasksFinished = 4;
    // -2 stands for "never remind", so the reminder prompt is skipped and Rate comes next.
    Facts never = Ready();
    never.notifyMinute = -2;
    // A refused push permission has the same effect as a chosen reminder time: asking for a time
    // again would be pointless, so Rate follows.
    Facts pushRefused = Ready();
    pushRefused.pushPermissionAsked = true;
    pushRefused.pushPermissionGiven = false;
    // The rate prompt needs a finished lesson. With reminders also ruled out in its row, the
    // choice is reached but stays empty.
    Facts noLessonDone = Ready();
    noLessonDone.totalLessonsDone = 0;
    Facts hiddenWelcome = Ready();
    hiddenWelcome.hideWelcome = true;
    // Keeps the 60 s since install that stop freshInstall, so passing shows that the accelerated
    // flag lifts the limit.
    Facts accelerated = freshInstall;
    accelerated.accelerated = true;

    // The paper facts and the counters below form a sequence: magnet, congratulation for the
    // finished section, then invitations. Each step is recognised by the counter of the step
    // before, so the same invite facts give a congratulation with magnetShown and an invitation
    // with bothShown.
    Facts magnet = WithPaper(40.0f, 0.0f, 10.0f);
    Facts invite = WithPaper(100.0f, 70.0f, 40.0f);
    Facts inviteConfirmed = invite;
    inviteConfirmed.emailConfirmed = true;
    Facts complete = WithPaper(100.0f, 100.0f, 100.0f);
    Facts hiddenPaper = magnet;
    hiddenPaper.hidePaper = true;
    Counters magnetShown;
    magnetShown.timesMagnetShown = 1;
    Counters bothShown = magnetShown;
    bothShown.timesFinishedSectionCongrats = 1;
    Counters fourInvites = bothShown;
    fourInvites.timesPaperInviteShown = 4;
    // Five is the limit: with four invitations shown a fifth still comes at full progress, and
    // with five shown the flow goes on to Notify.
    Counters fiveInvites = bothShown;
    fiveInvites.timesPaperInviteShown = 5;
    // A second or third invitation below the plain thresholds needs the child's "remind me later".
    Facts regular80 = WithPaper(100.0f, 80.0f, 40.0f);
    Facts regular95 = WithPaper(100.0f, 95.0f, 40.0f);
    Counters oneInvite = bothShown;
    oneInvite.timesPaperInviteShown = 1;
    Counters oneInviteRemind = oneInvite;
    oneInviteRemind.remindLaterPaperInvite = 1;
    Counters twoInvites = bothShown;
    twoInvites.timesPaperInviteShown = 2;
    Counters twoInvitesRemind = twoInvites;
    twoInvitesRemind.remindLaterPaperInvite = 1;
    // The last prompt came at 950 s and Ready stands at 1000 s, so only 50 s have passed and the
    // check is refused.
    Counters recentlyAsked;
    recentlyAsked.lastAppTimeSinceInstallShareAsked = 950;

    // Having a reminder time set takes Notify out of the choice, which lets the rows built on
    // these facts look at Rate and Share alone.
    Facts twelveTasks = Ready();
    twelveTasks.totalTasksFinished = 12;
    twelveTasks.notifyMinute = 1140;
    Counters rateAcceptedShareShownOnce;
    rateAcceptedShareShownOnce.timesRateAppShown = 1;
    rateAcceptedShareShownOnce.timesRateAppPressed = 1;
    rateAcceptedShareShownOnce.timesShareWithFriendsShown = 1;
    Facts share16 = twelveTasks;
    share16.totalTasksFinished = 16;
    // The task gap is measured from this value: 12 - 0 passes the gate, so the check reaches the
    // choice and finds neither rate nor share due.
    rateAcceptedShareShownOnce.totalTasksFinishedWhenShareAsked = 0;
    Counters rateShownOnce;
    rateShownOnce.timesRateAppShown = 1;
    Facts rate51 = twelveTasks;
    rate51.totalTasksFinished = 51;
    // Once rate has been accepted and share accepted three times there is nothing left to ask for,
    // and the flow stops before the choice although 16 tasks would pass.
    Counters shareDone;
    shareDone.timesRateAppPressed = 1;
    shareDone.timesShareWithFriendsPressed = 3;
    // The gap counts, not the total: 6 - 2 = 4 tasks since the last prompt, as few as in fewTasks.
    Counters tasksCounted;
    tasksCounted.totalTasksFinishedWhenShareAsked = 2;

    // Rows are filled by position in the order of FlowCase, so a new field in the middle of that
    // struct shifts them all. An empty pair of braces means default counters, that is, nothing
    // shown or asked yet.
    const FlowCase cases[] = {
        {"ready: the reminder prompt first", Ready(), {}, false, Prompt::Notify, true},
        {"within 70 s of install", freshInstall, {}, false, Prompt::None, false},
        {"within 70 s of install, forced", freshInstall, {}, true, Prompt::Notify, true},
        {"within 70 s of install, accelerated", accelerated, {}, false, Prompt::Notify, true},
        {"since the last prompt is within the frequency", Ready(), recentlyAsked, false, Prompt::None, false},
        {"app running under 12 s", justStarted, {}, false, Prompt::None, false},
        {"empty catalogue, even forced", emptyCatalogue, {}, true, Prompt::None, false},
        {"server says no, even forced", notOk, {}, true, Prompt::None, false},
        {"automatic test", autoTest, {}, false, Prompt::None, false},
        {"automatic test, forced", autoTest, {}, true, Prompt::Notify, true},
        {"automatic test with the developer flag", autoTestAllowed, {}, false, Prompt::Notify, true},
        {"no lesson played", noLesson, {}, false, Prompt::None, false},
        {"too little time in lessons", shortInLessons, {}, false, Prompt::None, false},
        {"too few tasks", fewTasks, {}, false, Prompt::None, false},
        {"too few tasks since the last prompt", Ready(), tasksCounted, false, Prompt::None, false},
        {"reminders never: the rate prompt", never, {}, false, Prompt::Rate, true},
        {"push refused counts as a time set", pushRefused, {}, false, Prompt::Rate, true},
        {"reminder prompt asked once: rate", Ready(), NotifyAsked(), false, Prompt::Rate, true},
        {"no lesson done and 6 tasks: nothing chosen",
         [&]
         {
             // Works on a copy, so noLessonDone itself keeps its default notifyMinute.
             Facts f = noLessonDone;
             f.notifyMinute = -2;
             return f;
         }(),
         {},
         false,
         Prompt::None,
         true},
        {"no welcome scene: rate", hiddenWelcome, {}, false, Prompt::Rate, true},
        {"rate shown once, 51 tasks: rate again", rate51, rateShownOnce, false, Prompt::Rate, true},
        {"choice reached, nothing chosen", twelveTasks, rateAcceptedShareShownOnce, false, Prompt::None,
         true},
        {"16 tasks, rate never shown: rate first", share16, {}, false, Prompt::Rate, true},
        {"16 tasks, rate accepted: share", share16,
         []
         {
             // Rate shown and accepted, share never shown: at 16 tasks the turn passes to Share.
             Counters c;
             c.timesRateAppShown = 1;
             c.timesRateAppPressed = 1;
             return c;
         }(),
         false, Prompt::Share, true},
        {"everything accepted: stop before the choice", share16, shareDone, false, Prompt::None, false},
        {"magnet", magnet, {}, false, Prompt::PaperMagnet, false},
        {"paper hidden: no magnet", hiddenPaper, {}, false, Prompt::Notify, true},
        {"section done: congratulation", invite, magnetShown, false, Prompt::PaperCongratulation, false},
        {"invitation", invite, bothShown, false, Prompt::PaperInvitation, false},
        {"invitation, e-mail confirmed: on to the prompts", inviteConfirmed, bothShown, false, Prompt::Notify,
         true},
        {"second invitation, remind later", regular80, oneInviteRemind, false, Prompt::PaperInvitation,
         false},
        {"second invitation without remind later", regular80, oneInvite, false, Prompt::Notify, true},
        {"third invitation, remind later", regular95, twoInvitesRemind, false, Prompt::PaperInvitation,
         false},
        {"third invitation without remind later", regular95, twoInvites, false, Prompt::Notify, true},
        {"fifth invitation", complete, fourInvites, false, Prompt::PaperInvitation, false},
        {"after five invitations none", complete, fiveInvites, false, Prompt::Notify, true},
    };
    for (const FlowCase& c : cases)
    {
        const auto decision = EngagementFlow::Decide(c.facts, c.counters, 0.0f, c.mustShow);
        EXPECT_EQ(decision.prompt, c.prompt) << c.name;
        EXPECT_EQ(decision.choiceReached, c.choiceReached) << c.name;
    }
}

TEST(EngagementDecisionTest, CountersAfterADecision)
{
    // Supplies the 1000 s and 6 tasks that the rows expect to be recorded as the time and task
    // count of the last prompt.
    const Facts facts = Ready();
    struct CountCase
    {
        const char* name;
        // The question counter follows choiceReached and the remaining ones follow the prompt. So
        // the magnet row counts a shown scene but no question, and a reached choice without a
        // prompt counts a question but does not move the time or task marks.
        EngagementFlow::Decision decision;
        int asked, notifyAsked, rateShown, shareShown, magnet, invites, autoShown, lastInstall, tasksAtAsk;
    };
    const CountCase cases[] = {
        {"nothing reached", {Prompt::None, false}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"choice reached, nothing opened", {Prompt::None, true}, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"notify", {Prompt::Notify, true}, 1, 1, 0, 0, 0, 0, 1, 1000, 6},
        {"rate", {Prompt::Rate, true}, 1, 0, 1, 0, 0, 0, 1, 1000, 6},
        {"share", {Prompt::Share, true}, 1, 0, 0, 1, 0, 0, 1, 1000, 6},
        {"magnet", {Prompt::PaperMagnet, false}, 0, 0, 0, 0, 1, 0, 1, 1000, 6},
        {"invitation", {Prompt::PaperInvitation, false}, 0, 0, 0, 0, 0, 1, 1, 1000, 6},
    };
    for (const CountCase& c : cases)
    {
        Counters counters;
        // Starts at 1 so that clearing it is visible: an invitation uses up the "remind me later",
        // and the other decisions must leave it alone.
        counters.remindLaterPaperInvite = 1;
        EngagementFlow::CountDecision(c.decision, facts, counters);
        EXPECT_EQ(counters.timesQuestionAboutShareAsked, c.asked) << c.name;
        EXPECT_EQ(counters.timesQuestionAboutNotificationsAsked, c.notifyAsked) << c.name;
        EXPECT_EQ(counters.timesRateAppShown, c.rateShown) << c.name;
        EXPECT_EQ(counters.timesShareWithFriendsShown, c.shareShown) << c.name;
        EXPECT_EQ(counters.timesMagnetShown, c.magnet) << c.name;
        EXPECT_EQ(counters.timesPaperInviteShown, c.invites) << c.name;
        EXPECT_EQ(counters.remindLaterPaperInvite, c.invites ? 0 : 1) << c.name;
        EXPECT_EQ(counters.timesSysSceneAutoShown, c.autoShown) << c.name;
        EXPECT_EQ(counters.lastAppTimeSinceInstallShareAsked, c.lastInstall) << c.name;
        EXPECT_EQ(counters.totalTasksFinishedWhenShareAsked, c.tasksAtAsk) << c.name;
    }
}

// EngagementFlow keeps its state in statics, which outlive a test. Resetting on both sides keeps
// this fixture independent of tests that ran before it and leaves nothing behind for those after
// it.
class EngagementFlowTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        EngagementFlow::ResetForTests();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, while the base fixture is still in place.
        EngagementFlow::ResetForTests();
        AppTest::TearDown();
    }
};

TEST_F(EngagementFlowTest, CountersLiveInThePreferences)
{
    Counters counters;
    counters.timesRateAppShown = 2;
    counters.timesMagnetShown = 1;
    EngagementFlow::StoreCounters(counters);
    // Reads by key instead of through LoadCounters, which pins the stored name: renaming the key
    // would lose the counts users already have.
    EXPECT_EQ(Settings::GetInt("timesRateAppShown", 0), 2);
    EXPECT_EQ(EngagementFlow::LoadCounters().timesMagnetShown, 1);

    Settings::SetUserNotifyMinute(600);
    EngagementFlow::MaybeShowSystemScene_ResetAllCounters();
    // The default of 7 differs from the expected 0, so the check passes only if a zero is really
    // stored, not if the key is merely gone.
    EXPECT_EQ(Settings::GetInt("timesRateAppShown", 7), 0);
    // The reset also takes back the reminder time, from 600 to -1.
    EXPECT_EQ(Settings::UserNotifyMinute(), -1);
}

TEST_F(EngagementFlowTest, SceneEndCountsAcceptancesOnlyWhenHelping)
{
    struct EndCase
    {
        const char* scene;
        bool isHelping;
        int ratePressed, sharePressed;
    };
    // Settings persist from row to row, so the expected numbers are running totals and the order
    // matters. After the second row rate stays at 1; the share row then adds its own 1, and the
    // last three rows add nothing.
    const EndCase cases[] = {
        {"rate", false, 0, 0},  {"rate", true, 1, 0},        {"share", true, 1, 1},
        {"share", false, 1, 1}, {"paperInvite", true, 1, 1}, {"", true, 1, 1},
    };
    for (const EndCase& c : cases)
    {
        EngagementFlow::OnSystemSceneEnd(c.scene, c.isHelping, "", "");
        EXPECT_EQ(Settings::GetInt("timesRateAppPressed", 0), c.ratePressed) << c.scene << c.isHelping;
        EXPECT_EQ(Settings::GetInt("timesShareWithFriendsPressed", 0), c.sharePressed)
            << c.scene << c.isHelping;
    }

    EngagementFlow::OnSystemSceneEnd("welcome", true, "ok", "");
    EXPECT_EQ(Settings::WelcomeRewardAcceptedTimeSecUtc(), TimeUtils::EpochSeconds());
}

TEST_F(EngagementFlowTest, DeveloperCycleWrapsAfterTheAchievements)
{
    int achievements = 0;
    engine::Object& owner = driver.world.CreateObject("Owner");
    EngagementFlow::achievementsListRequested.Subscribe(owner, [&] { ++achievements; });
    // Eight calls complete one round and enter the next: the achievements list is requested once
    // and the index ends at 1. A step added to the cycle changes both the count needed here and
    // the final index.
    for (int i = 0; i < 8; ++i)
        EngagementFlow::ShowShareDialogue_Forced();
    EXPECT_EQ(achievements, 1);
    EXPECT_EQ(EngagementFlow::state.sysSceneIdx, 1);
}

// Index -1 in developer mode resets every counter once and then runs the forced check each time;
// outside developer mode it does nothing.
TEST_F(EngagementFlowTest, DeveloperCycleAtMinusOneResetsTheCountersThenForcesTheCheck)
{
    // Counts log lines afresh at each call, so the wording "mustShow:True" is part of what this
    // test relies on. The total keeps growing through the test.
    const auto forcedChecks = [&] { return log.Count(engine::LogLevel::Log, "mustShow:True"); };
    Settings::SetInt("timesRateAppShown", 2);
    EngagementFlow::state.sysSceneIdx = -1;
    EngagementFlow::ShowShareDialogue_Forced();
    EXPECT_EQ(EngagementFlow::state.sysSceneIdx, -1);
    EXPECT_EQ(Settings::GetInt("timesRateAppShown", 0), 2);
    EXPECT_EQ(forcedChecks(), 0);

    // The first call resets the counters and moves the index to -2; the second finds -2 and goes
    // straight to the forced check. Hence one reset warning but two forced checks.
    Settings::SetDeveloperMode(true);
    for (int i = 0; i < 2; ++i)
        EngagementFlow::ShowShareDialogue_Forced();
    EXPECT_EQ(EngagementFlow::state.sysSceneIdx, -2);
    EXPECT_EQ(Settings::GetInt("timesRateAppShown", 7), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Resetting all engagement Counters!!!"), 1);
    EXPECT_EQ(forcedChecks(), 2);
}

TEST_F(EngagementFlowTest, ResponseEventFillsAnEmptyAnswer)
{
    AppRoot::session.didStart = true;
    // Comes back in the event as timesAutoShown, which shows that the event reads the stored
    // counter.
    Settings::SetInt("timesSysSceneAutoShown", 4);
    engine::Object& owner = driver.world.CreateObject("Owner");
    std::vector<AnalyticsClient::Properties> sent;
    // The handler receives a reference to the properties, and push_back copies them as they are at
    // that moment, so later events cannot alter what was recorded.
    AppRoot::eventSending.Subscribe(owner, [&](AnalyticsClient::Properties& p) { sent.push_back(p); });
    EngagementFlow::OnSystemSceneEnd("rate", true, "", "x");
    EngagementFlow::OnSystemSceneEnd("share", false, "", "");
    EngagementFlow::OnSystemSceneEnd("share", false, "back", "");
    // Fatal, because the checks below index into the vector.
    ASSERT_EQ(sent.size(), 3u);
    // A missing key yields a default value instead of an error, so the comparison fails and names
    // the key that was looked up.
    const auto value = [](const AnalyticsClient::Properties& p, const std::string& key)
    {
        for (const auto& [name, v] : p)
            if (name == key) return v;
        return AnalyticsClient::Value{};
    };
    EXPECT_EQ(value(sent[0], "request"), AnalyticsClient::Value{std::string("rate")});
    // An empty answer is filled from isHelping: "willHelp" when true, "cancel" when false. An
    // answer that was given, such as "back", is passed on unchanged.
    EXPECT_EQ(value(sent[0], "response"), AnalyticsClient::Value{std::string("willHelp")});
    EXPECT_EQ(value(sent[0], "param"), AnalyticsClient::Value{std::string("x")});
    EXPECT_EQ(value(sent[0], "destination"), AnalyticsClient::Value{std::string("unknown")});
    EXPECT_EQ(value(sent[0], "timesAutoShown"), AnalyticsClient::Value{4});
    EXPECT_EQ(value(sent[1], "response"), AnalyticsClient::Value{std::string("cancel")});
    EXPECT_EQ(value(sent[2], "response"), AnalyticsClient::Value{std::string("back")});
}

TEST_F(EngagementFlowTest, BackgroundReschedulesOnlyAfterNewActivity)
{
    auto& appRoot = driver.world.CreateObject("Main").AddComponent<AppRoot>();
    PelluviaController::mainScript = &appRoot;
    appRoot.didMainStartCompleted = true;
    NotificationScheduler* scheduler = NotificationScheduler::Current();
    ASSERT_NE(scheduler, nullptr);

    // Half a second away would be too short later on, as the 2 s trip near the end shows, but the
    // first foreground schedules regardless.
    EngagementFlow::EngagementFlow_OnForeground(appRoot, 0.5f);
    driver.Step();
    EXPECT_EQ(scheduler->Pending().size(), 3u) << "the first foreground schedules";
    EXPECT_FALSE(EngagementFlow::state.isFirstForeground);

    struct ActivityCase
    {
        const char* name;
        float delta;
        int newTasks;
        int newLessons;
        bool rescheduled;
    };
    // Either four new tasks or one new lesson is enough, provided the delta is long enough: 3
    // tasks after 10 s do nothing, and 4 tasks after 2 s do nothing either.
    const ActivityCase cases[] = {
        {"nothing new", 10.0f, 0, 0, false},
        {"three tasks", 10.0f, 3, 0, false},
        {"four tasks", 10.0f, 4, 0, true},
        {"a lesson started", 10.0f, 0, 1, true},
        {"four tasks within 3 s", 2.0f, 4, 0, false},
    };
    for (const ActivityCase& c : cases)
    {
        // Set relative to the totals kept at the last scheduling, so a row does not depend on
        // whether an earlier row rescheduled and moved them.
        AppRoot::session.totalTasksFinished =
            EngagementFlow::state.taskFinishedAtScheduleNotification + c.newTasks;
        AppRoot::session.totalLessonsStarted =
            EngagementFlow::state.lessonsStartedAtScheduleNotification + c.newLessons;
        // Empties the list first, so anything pending afterwards was scheduled by this row's call.
        scheduler->CancelAll();
        EngagementFlow::EngagementFlow_OnBackground(c.delta);
        driver.Step();
        EXPECT_EQ(!scheduler->Pending().empty(), c.rescheduled) << c.name;
        // The time is stored in every row, including those that schedule nothing.
        EXPECT_EQ(Settings::TimePutToBackground(), TimeUtils::EpochSeconds()) << c.name;
    }

    // A short trip to the background schedules nothing; a long one does and keeps the totals.
    scheduler->CancelAll();
    EngagementFlow::EngagementFlow_OnForeground(appRoot, 2.0f);
    driver.Step();
    EXPECT_TRUE(scheduler->Pending().empty());
    // A recognisable total: finding 40 in the state below shows that the long trip took over the
    // current count as the new base for later comparisons.
    AppRoot::session.totalTasksFinished = 40;
    EngagementFlow::EngagementFlow_OnForeground(appRoot, 5.0f);
    driver.Step();
    EXPECT_EQ(scheduler->Pending().size(), 3u);
    EXPECT_EQ(EngagementFlow::state.taskFinishedAtScheduleNotification, 40);
    EXPECT_EQ(Settings::TimeCameToForeground(), TimeUtils::EpochSeconds());
}

} // namespace
} // namespace pelluvia::test
