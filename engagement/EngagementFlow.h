#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace pelluvia
{

class AppRoot;

// What the paper scene reads when the engagement check opens it.
struct EngagementPaperMode
{
    bool showMagnet = false;
    int engagementMode = 0;
    // Opened from the settings screen's paper button (slides 2 to 4).
    bool byButtonMode = false;
    float totalProgress = 0.0f;
};

// The engagement flow's state of this run.
struct EngagementState
{
    // The prompt chosen last.
    bool isRateAppQuestion = false;
    bool isNotifyQuestion = false;
    bool isShareAppQuestion = false;
    // totalTimeSpentOnLessons when a scene was last opened.
    float previousTimeOnLesson = 0.0f;
    int sysSceneIdx = 0;
    bool isFirstForeground = true;
    // The totals when the reminders were last scheduled.
    int taskFinishedAtScheduleNotification = 0;
    int lessonsStartedAtScheduleNotification = 0;
    EngagementPaperMode paper;
};

// The engagement check that opens a system scene (paper-lesson invitation and its magnet and
// congratulation variants, reminder prompt, rating prompt, share prompt) when the child comes
// back home from a lesson or moves on to the next one; what happens when such a scene ends; and
// the reminder part of the foreground and background flows. The counters are int preferences
// (default 0), read and written directly in the store; they only grow, apart from the developer
// reset. Static, main thread only.
class EngagementFlow final
{
public:
    EngagementFlow() = delete;

    struct Counters
    {
        int timesQuestionAboutShareAsked = 0;
        int timesSysSceneAutoShown = 0;
        int lastAppTimeSinceInstallShareAsked = 0;
        int totalTasksFinishedWhenShareAsked = 0;
        int timesRateAppShown = 0;
        int timesRateAppPressed = 0;
        int timesShareWithFriendsShown = 0;
        int timesShareWithFriendsPressed = 0;
        int timesQuestionAboutNotificationsAsked = 0;
        int timesFinishedSectionCongrats = 0;
        int timesPaperInviteShown = 0;
        int remindLaterPaperInvite = 0;
        int timesMagnetShown = 0;
    };
    static Counters LoadCounters();
    static void StoreCounters(const Counters& counters);

    // What the check reads besides its counters. Progress values are percent.
    struct Facts
    {
        bool autoTest = false;
        bool engagementDuringAutoTest = false;
        bool accelerated = false;
        // Foreground seconds since install, whole.
        int installSeconds = 0;
        // Seconds since the app started.
        double appRunSeconds = 0.0;
        int lessonCount = 0;
        bool okToEngage = false;
        int engageFrequency = 70;
        bool paperReady = false;
        bool hidePaper = false;
        float introProgress = 0.0f;
        float christmasProgress = 0.0f;
        float easterProgress = 0.0f;
        float regularProgress = 0.0f;
        float totalProgress = 0.0f;
        bool emailConfirmed = false;
        int minTimeToEngage = 60;
        float totalTimeSpentOnLessons = 0.0f;
        int lastActiveLesson = 0;
        int minTasksToEngage = 5;
        int totalTasksFinished = 0;
        int totalLessonsDone = 0;
        // Settings::UserNotifyMinute.
        int notifyMinute = -1;
        bool pushPermissionAsked = false;
        bool pushPermissionGiven = true;
        bool welcomeReady = false;
        bool hideWelcome = false;
        bool rateReady = false;
        bool hideRate = false;
        bool shareReady = false;
        bool hideShare = false;
    };
    static Facts CurrentFacts();

    enum class Prompt
    {
        None,
        PaperMagnet,
        PaperCongratulation,
        PaperInvitation,
        Notify,
        Rate,
        Share,
    };
    struct Decision
    {
        Prompt prompt = Prompt::None;
        // The check reached the choice between the reminder, rate and share prompts.
        bool choiceReached = false;
    };
    // The check's decision; changes nothing.
    static Decision Decide(const Facts& facts, const Counters& counters, float previousTimeOnLesson,
                           bool mustShow);
    // The counters after a decision (the scene itself is opened by the caller).
    static void CountDecision(const Decision& decision, const Facts& facts, Counters& counters);

    // The engagement check: true when it opened a system scene.
    static bool MaybeShowSystemScene(bool mustShow);
    static void MaybeShowSystemScene_ResetAllCounters();
    // A system scene closed or its action button was used.
    static void OnSystemSceneEnd(std::string_view sceneName, bool isHelping, std::string_view response,
                                 std::string_view param);
    // Sends "engagementResponse".
    static void SendEngagementResponceEvent(std::string_view engagementType, std::string_view response,
                                            std::string_view param);
    // Developer cycle through the system scenes.
    static void ShowShareDialogue_Forced();

    // The reminder part of the return to the foreground (delta: seconds in the background):
    // after more than 3 s, or on the first foreground, the reminders are scheduled and the
    // totals and the time of the return are kept.
    static void EngagementFlow_OnForeground(AppRoot& root, float delta);
    // Going to the background (delta: seconds in the foreground): the reminders are scheduled
    // again after enough new activity, else only the new-language notification is checked.
    static void EngagementFlow_OnBackground(float delta);

    // Subscribes the answers to the system scenes' replies and the home screen's responses, and
    // the picture-sharing dialog to the screens that open it.
    static void Connect(const engine::Instance& owner);

    using PaperMode = EngagementPaperMode;
    using State = EngagementState;
    static inline State state;

    // Asked by the check: whether push permission was asked before (the push helper answers).
    static inline engine::Signal<bool&> pushPermissionAskedQuery;
    // The reminder prompt was accepted with the permission never asked or given: the push
    // helper asks for it now.
    static inline engine::Signal<> pushRegistrationRequested;
    // Developer cycle step 6: the games service's achievements list.
    static inline engine::Signal<> achievementsListRequested;

    // The download page linked from the share text.
    static std::string DownloadPageUrl();

    static void ResetForTests();

private:
    static void OpenPrompt(Prompt prompt, const Facts& facts);
};

} // namespace pelluvia
