#pragma once

#include "app/AchievementsIds.h"
#include "scores/GamesService.h"

#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The bridge between the achievements and the games service (GamesService): sign-in (silent
// after an earlier success, otherwise after asking once), the service's completed records
// mirrored into the local table, unlocks and progress reported while signed in, and the two
// rule sets checked here: task counts and percentages after every done task (SetAchivements)
// and days in a row 14 s after Init (CheckDaysInARow).
//
// Stored preferences (integers): "GoogleSignInSuccesful" (1 after a successful sign-in, 0
// after a sign-out), "UserHasAskedAboutGoogleSignIn", "GoogleSignInAttemts". The server flag
// "disableGooglePlay" turns the service off, "GooglePlayDebug" its debug log on; sign-in is
// offered only to users older than the server number "googleLoginThresholdAge" (default 0).
// The user's name on the service is never logged. Reports before the records are loaded, or
// for ids the service does not list, are dropped; nothing is retried. Main thread only.
class PlayGamesScript final : public engine::Component
{
public:
    struct State
    {
        // The last sign-in succeeded and no sign-out followed.
        bool signedIn = false;
        // The service's records were loaded in this run.
        bool haveAchievements = false;
        std::vector<GamesService::Record> achievementsList;
        // The games-service id of each achievement: configuration of the service's project.
        std::map<AchievementsIds, std::string> achievementIds;
        // Every id the bridge was asked to unlock, in order.
        std::vector<std::string> reported;
    };
    static State state;

    static constexpr float daysInARowDelay = 14.0f;

    // Loads the local table (PelluviaController::achievementHandler), activates the service and
    // signs in silently after an earlier success or asks once, then schedules CheckDaysInARow.
    void Init();
    static void SignIn(bool silent);
    static void GetAchievements();
    // The sign-in dialog: "Sign in", or "Sign out" after an earlier success.
    static void GoogleSignInQuestion();
    // Button 1 signs out when signed in, and signs in otherwise (also when the stored state says
    // signed in but this run's sign-in failed); any button records the answer and closes.
    static void SignInQuestionClick(int buttonId);
    static void SignOut();
    // Progress 100 of a games-service id.
    static void UnlockAchievement(std::string_view id);
    static void SetAchievementProgress(std::string_view id, float progress);
    static void ShowAchievementsUI();
    // After a task result saved as done: the counts of different tasks done and the mean
    // progress of the level's and the sections' lessons.
    static void SetAchivements();
    // 0 for values up to 0, else clamped to 1..100.
    static float RoundForGPG(float value);
    // 2, 3 or 7 days in a row with an app start.
    void CheckDaysInARow();

    // The configured games-service id of an achievement; "" when none.
    static std::string GamesId(AchievementsIds id);
    // Whether sign-in may be offered: the service is not disabled and the user is older than
    // the threshold age.
    static bool SignInOffered();

    static void ResetForTests();

private:
    // Unlocks (games service first when signed in, then local) with quiet = signed in.
    static void Earn(AchievementsIds id);
    static void Progress(AchievementsIds id, float progress);
    engine::Routine DaysInARowLater();
};

} // namespace pelluvia
