/*
 * Chooses when to interrupt the user with a paper, notification, rating or sharing scene, acts on
 * the answer, and keeps the reminders scheduled. MaybeShowSystemScene drives the choice: it loads
 * the stored counters, takes a snapshot of facts, lets Decide pick a prompt, opens it, then counts
 * and stores the result. Answers come back through the subscriptions made in Connect and raise
 * press counters in Settings, which later decisions read. What must last between runs is kept in
 * Settings, while the scene flags, lesson-time mark and reminder marks live in the shared state.
 */
#include "engagement/EngagementFlow.h"
#include "engagement/SharingDialog.h"

#include "engagement/ReminderScheduler.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/DeveloperFlags.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "app/ProductSite.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "home/HomeRequests.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/stories/SystemScene.h"

#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

std::string Text(bool value)
{
    return value ? "True" : "False";
}

// Ties a preference key to a member of Counters, so that loading, storing and resetting can loop
// over one table. A new counter needs a row there, or it is neither loaded, stored nor reset.
struct CounterKey
{
    std::string_view key;
    int EngagementFlow::Counters::*field;
};

// Every counter with its preference key, in the order of the counters' table.
constexpr CounterKey counterKeys[] = {
    {"timesQuestionAboutShareAsked", &EngagementFlow::Counters::timesQuestionAboutShareAsked},
    {"timesSysSceneAutoShown", &EngagementFlow::Counters::timesSysSceneAutoShown},
    {"lastAppTimeSinceInstallShareAsked", &EngagementFlow::Counters::lastAppTimeSinceInstallShareAsked},
    {"totalTasksFinishedWhenShareAsked", &EngagementFlow::Counters::totalTasksFinishedWhenShareAsked},
    {"timesRateAppShown", &EngagementFlow::Counters::timesRateAppShown},
    {"timesRateAppPressed", &EngagementFlow::Counters::timesRateAppPressed},
    {"timesShareWithFriendsShown", &EngagementFlow::Counters::timesShareWithFriendsShown},
    {"timesShareWithFriendsPressed", &EngagementFlow::Counters::timesShareWithFriendsPressed},
    {"timesQuestionAboutNotificationsAsked", &EngagementFlow::Counters::timesQuestionAboutNotificationsAsked},
    {"timesFinishedSectionCongrats", &EngagementFlow::Counters::timesFinishedSectionCongrats},
    {"timesPaperInviteShown", &EngagementFlow::Counters::timesPaperInviteShown},
    {"remindLaterPaperInvite", &EngagementFlow::Counters::remindLaterPaperInvite},
    {"timesMagnetShown", &EngagementFlow::Counters::timesMagnetShown},
};

// Works directly on the stored value, so a Counters object loaded earlier does not see the change.
void AddToCounter(std::string_view key)
{
    Settings::SetInt(key, Settings::GetInt(key, 0) + 1);
}

} // namespace

EngagementFlow::Counters EngagementFlow::LoadCounters()
{
    Counters counters;
    for (const CounterKey& counter : counterKeys)
        counters.*counter.field = Settings::GetInt(counter.key, 0);
    return counters;
}

void EngagementFlow::StoreCounters(const Counters& counters)
{
    // Only changed counters are written, so a counter written meanwhile by a scene is kept.
    const Counters stored = LoadCounters();
    for (const CounterKey& counter : counterKeys)
        if (stored.*counter.field != counters.*counter.field)
            Settings::SetInt(counter.key, counters.*counter.field);
}

// Gathers in one place what Decide needs about the app, so the choice, the opening and the
// counting in one call all work from the same values.
EngagementFlow::Facts EngagementFlow::CurrentFacts()
{
    Facts f;
    f.autoTest = Settings::AutoTest();
    f.engagementDuringAutoTest = Settings::HasFlag(DeveloperFlags::EngagementDuringAutoTestFlag);
    f.accelerated = Settings::HasFlag(DeveloperFlags::AcceleratedEngagementFlag);
    f.installSeconds = static_cast<int>(AppRoot::AppTimeSinceInstall());
    f.appRunSeconds = TimeUtils::RealtimeSinceStartup();
    f.lessonCount = Lesson::Count();
    f.okToEngage = Features::HasFlag("okToEngage");
    f.engageFrequency = Features::GetInt("engageFrequency", 70);
    f.paperReady = Lesson::IsSystemSceneReady(SystemLesson::PaperScene);
    f.hidePaper = Features::HasFlag("hidePaper");
    // The progress values are read only when a paper scene may be offered. Decide tests the same
    // two conditions before using them, and OpenPrompt passes on totalProgress only for paper
    // prompts, so otherwise the defaults do not matter.
    if (f.paperReady && !f.hidePaper)
    {
        f.introProgress = LessonResult::GetProgressForIntroLessons();
        f.christmasProgress = LessonResult::GetProgressForChristmasLessons();
        f.easterProgress = LessonResult::GetProgressForEasterLessons();
        f.regularProgress = LessonResult::GetProgressForRegularLessons();
        f.totalProgress = LessonResult::GetProgressTotalLessons();
    }
    f.emailConfirmed = Settings::BackendEmailReceived() != 0;
    f.minTimeToEngage = Features::GetInt("minTimeToEngage", 60);
    // Without an app root the lesson time keeps its default.
    if (const AppRoot* root = AppRoot::GetInstance())
        f.totalTimeSpentOnLessons = root->totalTimeSpentOnLessons;
    f.lastActiveLesson = AppRoot::session.lastActiveLesson;
    f.minTasksToEngage = Features::GetInt("minTasksToEngage", 5);
    f.totalTasksFinished = AppRoot::session.totalTasksFinished;
    f.totalLessonsDone = AppRoot::session.totalLessonsDone;
    f.notifyMinute = Settings::UserNotifyMinute();
    // The query hands its answer back through this variable; if nobody answers, permission counts
    // as not yet asked.
    bool asked = false;
    pushPermissionAskedQuery.Raise(asked);
    f.pushPermissionAsked = asked;
    f.pushPermissionGiven = PlatformAPIs::isPushNotificationsPermissionGiven();
    f.welcomeReady = Lesson::IsSystemSceneReady(SystemLesson::WelcomeScene);
    f.hideWelcome = Features::HasFlag("hideWelcome");
    f.rateReady = Lesson::IsSystemSceneReady(SystemLesson::RateScene);
    f.hideRate = Features::HasFlag("hideRate");
    f.shareReady = Lesson::IsSystemSceneReady(SystemLesson::ShareScene);
    f.hideShare = Features::HasFlag("hideShare");
    return f;
}

// Passes through gates from the cheapest to the most specific and returns an empty decision at the
// first that fails. It changes no counters or state; besides the result it only writes to the log.
// The paper prompts come first and need fewer gates than the notification, rating and sharing
// prompts.
EngagementFlow::Decision EngagementFlow::Decide(const Facts& f, const Counters& c, float previousTimeOnLesson,
                                                bool mustShow)
{
    Decision decision;
    if (!mustShow && f.autoTest && !f.engagementDuringAutoTest) return decision;
    // Forcing lifts the waiting times, the task gate and the need for a finished lesson before
    // rating. It does not lift okToEngage, the ready and hide checks, or the task thresholds of
    // each prompt. Only mustShow also passes the auto test gate above.
    const bool forced = mustShow || f.accelerated;
    if (f.lessonCount < 1 || !f.okToEngage) return decision;
    // The app must have run for 12 seconds, and engageFrequency seconds must have passed since the
    // last prompt. With the default of 70, a prompt at install second 1000 holds back the next
    // until second 1070.
    if (!forced && !(f.appRunSeconds >= 12.0 &&
                     f.installSeconds - c.lastAppTimeSinceInstallShareAsked >= f.engageFrequency))
        return decision;

    if (f.paperReady && !f.hidePaper)
    {
        Dbg::Log("LessonProgress: Intro:" + std::to_string(f.introProgress) + " Regular:" +
                 std::to_string(f.regularProgress) + " Total:" + std::to_string(f.totalProgress));
        const float total = f.totalProgress;
        const float regular = f.regularProgress;
        // The magnet is offered once, to a user who has some progress but has not finished the
        // intro lessons. While it is still due, the congratulation and invitation below wait.
        if (c.timesMagnetShown == 0 && f.introProgress <= 99.0f && total > 0.0f)
            decision.prompt = Prompt::PaperMagnet;
        else if ((f.easterProgress > 99.0f || f.christmasProgress > 99.0f || f.introProgress > 99.0f) &&
                 c.timesFinishedSectionCongrats == 0)
            decision.prompt = Prompt::PaperCongratulation;
        else if (!f.emailConfirmed)
        {
            // Each further invitation needs more progress, and a remind-later mark lowers the bar.
            // With one invitation shown and regular progress at 80, the mark is enough for a
            // second; without it, regular must pass 98 or total must pass 80. A fifth needs total
            // above 99.9, and after that none is offered.
            const int inv = c.timesPaperInviteShown;
            const bool remind = c.remindLaterPaperInvite > 0;
            if ((inv == 0 && (regular > 67.0f || total > 50.0f)) ||
                (inv < 2 && (regular > 77.0f || total > 70.0f) && remind) ||
                (inv < 3 && (regular > 93.0f || total > 75.0f) && remind) ||
                (inv < 4 && (regular > 98.0f || total > 80.0f)) || (inv <= 4 && total > 99.9f))
                decision.prompt = Prompt::PaperInvitation;
        }
    }

    Dbg::Log("totalTimeSpentOnLessons:" + std::to_string(f.totalTimeSpentOnLessons) +
             " need:" + std::to_string(previousTimeOnLesson + static_cast<float>(f.minTimeToEngage)));
    // A paper prompt leaves here with choiceReached still false. It therefore skips the
    // lesson-time and task gates below and is not counted in timesQuestionAboutShareAsked.
    if (decision.prompt != Prompt::None) return decision;

    // Needs a lesson opened and more than minTimeToEngage of lesson time since the last prompt:
    // with the default of 60 and a mark of 300, the total must exceed 360.
    if (!forced &&
        !(f.lastActiveLesson >= 1 &&
          f.totalTimeSpentOnLessons > previousTimeOnLesson + static_cast<float>(f.minTimeToEngage)))
        return decision;
    Dbg::Log("Try show RATE/SHARE/NOTIFY: totalTasksFinished:" + std::to_string(f.totalTasksFinished) +
             " need:" + std::to_string(c.totalTasksFinishedWhenShareAsked + f.minTasksToEngage));
    // Counts tasks since the last prompt of whatever kind, paper ones included. With the default
    // of 5 and a prompt at 12 tasks, the next can come at 17.
    if (!forced && f.totalTasksFinished < c.totalTasksFinishedWhenShareAsked + f.minTasksToEngage)
        return decision;

    const int n = c.timesQuestionAboutNotificationsAsked;
    // A refused push permission counts as settled too, so the reminder question is not offered
    // after it.
    const bool timeSet = f.notifyMinute != Settings::UserNotifyTimeNotYetSet ||
                         (f.pushPermissionAsked && !f.pushPermissionGiven);
    const bool notifyOk = f.welcomeReady && !f.hideWelcome;
    const bool rateOk = f.rateReady && !f.hideRate && (f.totalLessonsDone > 0 || forced);
    const bool shareOk = f.shareReady && !f.hideShare;
    // Stops when none of the three questions is open any more. This test is wider than the choice
    // below: with 5 tasks done and rating not yet pressed it passes, although rating needs more
    // than 5 tasks. The result is then choiceReached with no prompt.
    if (!((rateOk && c.timesRateAppPressed < 1) || (shareOk && c.timesShareWithFriendsPressed < 3) ||
          (notifyOk && n <= 1 && !timeSet)))
        return decision;

    decision.choiceReached = true;
    const int tasks = f.totalTasksFinished;
    const int rateShown = c.timesRateAppShown;
    const int ratePressed = c.timesRateAppPressed;
    const int shown = c.timesShareWithFriendsShown;
    const int pressed = c.timesShareWithFriendsPressed;
    // The order sets the priority, and a prompt passed over can win a later call. Rating comes
    // after more than 5 tasks, and once more after 50 if it was not pressed. Sharing comes after
    // 15, a second time after 35 if not pressed or after 70 regardless, and a third time after 120
    // if pressed at most once.
    if (notifyOk && n == 0 && !timeSet)
        decision.prompt = Prompt::Notify;
    else if (rateOk && ((tasks > 5 && rateShown < 1) || (tasks > 50 && rateShown <= 1 && ratePressed < 1)))
        decision.prompt = Prompt::Rate;
    else if (shareOk && ((tasks > 15 && shown < 1) || (tasks > 35 && shown <= 1 && pressed < 1) ||
                         (tasks > 70 && shown < 2) || (tasks > 120 && shown <= 2 && pressed <= 1)))
        decision.prompt = Prompt::Share;
    Dbg::Log("Auto NTFY Cnt:" + std::to_string(n) + " TimeSet:" + Text(timeSet) + " | RATE timesShown:" +
             std::to_string(rateShown) + " timesAccepted:" + std::to_string(ratePressed) +
             " | SHRE timesShown:" + std::to_string(shown) + " timesAccepted:" + std::to_string(pressed));
    return decision;
}

// Updates only the counters passed in; the caller must store them. Presses are not counted here
// but in OnSystemSceneEnd, once the user has answered.
void EngagementFlow::CountDecision(const Decision& decision, const Facts& f, Counters& c)
{
    switch (decision.prompt)
    {
    case Prompt::PaperMagnet:
        ++c.timesMagnetShown;
        break;
    case Prompt::PaperCongratulation:
        ++c.timesFinishedSectionCongrats;
        break;
    case Prompt::PaperInvitation:
        // Showing an invitation uses up the remind-later mark, so the next early one needs the
        // mark set again.
        c.remindLaterPaperInvite = 0;
        ++c.timesPaperInviteShown;
        break;
    case Prompt::Rate:
        ++c.timesRateAppShown;
        break;
    case Prompt::Share:
        ++c.timesShareWithFriendsShown;
        break;
    case Prompt::Notify:
    case Prompt::None:
        break;
    }
    // Reaching the choice is counted even when no prompt was picked.
    if (decision.choiceReached)
    {
        ++c.timesQuestionAboutShareAsked;
        if (decision.prompt == Prompt::Notify) ++c.timesQuestionAboutNotificationsAsked;
    }
    // The time and task marks move only when a scene is opened, so an empty decision does not
    // restart the waiting in Decide.
    if (decision.prompt == Prompt::None) return;
    c.lastAppTimeSinceInstallShareAsked = f.installSeconds;
    c.totalTasksFinishedWhenShareAsked = f.totalTasksFinished;
    ++c.timesSysSceneAutoShown;
}

// The state is filled before the load call, so a scene that reads it while loading finds its
// values. Counting is left to the caller.
void EngagementFlow::OpenPrompt(Prompt prompt, const Facts& f)
{
    switch (prompt)
    {
    case Prompt::PaperMagnet:
        state.paper.showMagnet = true;
        PelluviaController::LoadPaperScene();
        break;
    case Prompt::PaperCongratulation:
        state.paper.engagementMode = 1;
        state.paper.totalProgress = f.totalProgress;
        PelluviaController::LoadPaperScene();
        break;
    case Prompt::PaperInvitation:
        state.paper.totalProgress = f.totalProgress;
        PelluviaController::LoadPaperScene();
        break;
    case Prompt::Notify:
        state.isNotifyQuestion = true;
        PelluviaController::LoadNotifyScene();
        break;
    case Prompt::Rate:
        state.isRateAppQuestion = true;
        PelluviaController::LoadRateScene();
        break;
    case Prompt::Share:
        state.isShareAppQuestion = true;
        PelluviaController::LoadShareScene();
        break;
    case Prompt::None:
        break;
    }
}

// Returns true only when a scene was asked for, so the caller can go on with its own flow
// otherwise.
bool EngagementFlow::MaybeShowSystemScene(bool mustShow)
{
    Counters counters = LoadCounters();
    Dbg::Log("========== MaybeShowSystemScene timesShown:" + std::to_string(counters.timesSysSceneAutoShown) +
             " mustShow:" + Text(mustShow) + " ==========");
    const Facts facts = CurrentFacts();
    const Decision decision = Decide(facts, counters, state.previousTimeOnLesson, mustShow);
    // The old question flags are cleared before OpenPrompt sets the new one; the other way round
    // the new flag would be lost. A paper prompt does not reach the choice and leaves them alone.
    if (decision.choiceReached)
    {
        state.isRateAppQuestion = false;
        state.isNotifyQuestion = false;
        state.isShareAppQuestion = false;
    }
    OpenPrompt(decision.prompt, facts);
    CountDecision(decision, facts, counters);
    StoreCounters(counters);
    if (decision.prompt == Prompt::None) return false;
    // Starts the lesson-time gate of the next decision. It lives in state, not among the stored
    // counters.
    state.previousTimeOnLesson = facts.totalTimeSpentOnLessons;
    return true;
}

// Clearing the notify minute as well matters: a chosen time would keep the notification question
// from coming back even with its counter at 0. The marks held in state are not touched.
void EngagementFlow::MaybeShowSystemScene_ResetAllCounters()
{
    Dbg::LogWarning("Resetting all engagement Counters!!!");
    Settings::SetUserNotifyMinute(Settings::UserNotifyTimeNotYetSet);
    for (const CounterKey& counter : counterKeys)
        Settings::SetInt(counter.key, 0);
}

std::string EngagementFlow::DownloadPageUrl()
{
    return std::string(ProductSite::baseUrl) + "/getapp";
}

// Reports the answer, then carries it out if the user agreed. The event goes out before the press
// counter is raised, so its timesShared does not include the current press.
void EngagementFlow::OnSystemSceneEnd(std::string_view sceneName, bool isHelping, std::string_view response,
                                      std::string_view param)
{
    // A scene's own response wins; only an empty one is replaced by a word derived from isHelping.
    const std::string answer = !response.empty() ? std::string(response) : isHelping ? "willHelp" : "cancel";
    SendEngagementResponceEvent(sceneName, answer, param);
    if (sceneName.empty() || !isHelping) return;
    if (sceneName == "rate")
    {
        // Once rating has been shown, this press keeps Decide from offering it a second time.
        AddToCounter("timesRateAppPressed");
        PlatformAPIs::GoToRateApp(true);
    }
    else if (sceneName == "share")
    {
        // One press rules out the second offer after 35 tasks, but not the one after 70.
        AddToCounter("timesShareWithFriendsPressed");
        PlatformAPIs::Share(Localization::Translate("TryThisApp") + " " + Localization::Translate("AppName") +
                            " " + DownloadPageUrl());
    }
    else if (sceneName == "notify")
    {
        // A child who chose never to be reminded is not asked for push permission either.
        if (param == "NEVER")
        {
            ReminderScheduler::ScheduleNotification();
            return;
        }
        bool asked = false;
        pushPermissionAskedQuery.Raise(asked);
        // Registration is requested if permission was not yet asked for or is already given. After
        // a refusal the user is pointed to the settings instead. The reminders are rescheduled
        // either way.
        if (!asked || PlatformAPIs::isPushNotificationsPermissionGiven())
            pushRegistrationRequested.Raise();
        else
            PlatformAPIs::SuggestGoingToSettings(Localization::Translate("Notifications"),
                                                 Localization::Translate("pleaseEnablePush"));
        ReminderScheduler::ScheduleNotification();
    }
    else if (sceneName == "welcome")
        Settings::SetWelcomeRewardAcceptedTimeSecUtc(TimeUtils::EpochSeconds());
}

// The three counts are read from Settings at the moment of sending. The timesShown value holds
// timesQuestionAboutShareAsked, which includes choices that opened no scene and leaves out paper
// prompts.
void EngagementFlow::SendEngagementResponceEvent(std::string_view engagementType, std::string_view response,
                                                 std::string_view param)
{
    AppRoot::SendEvent("engagementResponse",
                       {{"request", std::string(engagementType)},
                        {"response", std::string(response)},
                        {"param", std::string(param)},
                        {"destination", std::string("unknown")},
                        {"timesShown", Settings::GetInt("timesQuestionAboutShareAsked", 0)},
                        {"timesShared", Settings::GetInt("timesShareWithFriendsPressed", 0)},
                        {"timesAutoShown", Settings::GetInt("timesSysSceneAutoShown", 0)}});
}

// Steps through the scenes for an index of 0 to 6, one per call, without checking facts or
// counters. In developer mode an index of -1 resets the counters once and becomes -2, and from
// then on each call runs the ordinary choice with mustShow set. Outside that mode -1 does nothing.
void EngagementFlow::ShowShareDialogue_Forced()
{
    if (Settings::DeveloperMode() && state.sysSceneIdx == -1)
    {
        state.sysSceneIdx = -2;
        MaybeShowSystemScene_ResetAllCounters();
    }
    switch (state.sysSceneIdx)
    {
    case 0:
        PelluviaController::LoadNotifyScene();
        break;
    case 1:
        state.paper.showMagnet = true;
        PelluviaController::LoadPaperScene();
        break;
    case 2:
        state.paper.engagementMode = 1;
        PelluviaController::LoadPaperScene();
        break;
    case 3:
        PelluviaController::LoadRateScene();
        break;
    case 4:
        PelluviaController::LoadShareScene();
        break;
    case 5:
        PelluviaController::LoadWelcomeScene();
        break;
    case 6:
        achievementsListRequested.Raise();
        break;
    case -2:
        MaybeShowSystemScene(true);
        break;
    default:
        break;
    }
    // After 6 the index returns to 0. Negative values must stay out of this step: -2 would become
    // -1, and in developer mode the counters would be reset on each call.
    if (state.sysSceneIdx >= 0) state.sysSceneIdx = (state.sysSceneIdx + 1) % 7;
}

// A return with delta of 3 or less changes nothing but the first-time flag, so brief switches away
// neither reschedule reminders nor move the marks that EngagementFlow_OnBackground compares with.
// The first call goes through whatever delta is.
void EngagementFlow::EngagementFlow_OnForeground(AppRoot& root, float delta)
{
    if (delta > 3.0f || state.isFirstForeground)
    {
        ReminderScheduler::ScheduleNotification();
        state.taskFinishedAtScheduleNotification = AppRoot::session.totalTasksFinished;
        state.lessonsStartedAtScheduleNotification = AppRoot::session.totalLessonsStarted;
        Settings::SetTimeCameToForeground(TimeUtils::EpochSeconds());
        root.timeOfLastForegroundEvent = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    }
    state.isFirstForeground = false;
}

// Reschedules when enough has happened since the marks were taken: from 20 tasks, 23 is not enough
// but 24 is, and a single newly started lesson also does. The marks are not moved here, so after a
// brief return the same progress counts again.
void EngagementFlow::EngagementFlow_OnBackground(float delta)
{
    const int newTasks = AppRoot::session.totalTasksFinished - state.taskFinishedAtScheduleNotification;
    const int newLessons = AppRoot::session.totalLessonsStarted - state.lessonsStartedAtScheduleNotification;
    if (delta > 3.0f && (newTasks > 3 || newLessons > 0))
    {
        Dbg::Log("Re-scheduling notif because of " + std::to_string(newTasks) + " new tasks  and " +
                 std::to_string(newLessons) + " new lessons started");
        ReminderScheduler::ScheduleNotification();
    }
    else
        ReminderScheduler::CheckLangNotifications();
    Settings::SetTimePutToBackground(TimeUtils::EpochSeconds());
    PelluviaController::isVolumeTooLowWasShown = false;
}

// Scene replies go to OnSystemSceneEnd, which acts on them. Replies from the home requests are
// only sent as events and raise no press counter.
void EngagementFlow::Connect(const engine::Instance& owner)
{
    SystemScene::replied.Subscribe(owner, [](std::string_view sceneName, bool isHelping,
                                             std::string_view response, std::string_view param)
                                   { OnSystemSceneEnd(sceneName, isHelping, response, param); });
    HomeRequests::engagementResponded.Subscribe(
        owner, [](std::string_view type, std::string_view response, std::string_view param)
        { SendEngagementResponceEvent(type, response, param); });
    SharingDialog::Connect(owner);
}

// Clears only what is held in memory. The stored counters remain and need
// MaybeShowSystemScene_ResetAllCounters.
void EngagementFlow::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
