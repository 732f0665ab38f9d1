/*
 * Carries achievements between the local table and the games service. Init prepares both sides and
 * may sign in; a successful SignIn leads to GetAchievements, which copies the service's records
 * into the shared state and then opens the way for progress reports. SetAchivements and
 * CheckDaysInARow feed the rules in through Earn and Progress. Progress updates the local table
 * even when the service side drops the report.
 */
#include "scores/PlayGamesScript.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "scores/AchievementsHandler.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/dialogs/DialogM.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

constexpr std::string_view signInSuccessKey = "GoogleSignInSuccesful";
constexpr std::string_view askedKey = "UserHasAskedAboutGoogleSignIn";
constexpr std::string_view attemptsKey = "GoogleSignInAttemts";

int Pref(std::string_view key)
{
    // Without a settings store a preference reads as 0, the same as one never written.
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetInt(key, 0) : 0;
}

void SetPref(std::string_view key, int value)
{
    if (engine::Preferences* store = Settings::Store()) store->SetInt(key, value);
}

// Switched off by the server, or no service on this machine.
bool ServiceDisabled()
{
    return Features::HasFlag("disableGooglePlay") || !GamesService::IsAvailable();
}

bool DebugLog()
{
    return Features::HasFlag("GooglePlayDebug");
}

} // namespace

PlayGamesScript::State PlayGamesScript::state;

std::string PlayGamesScript::GamesId(AchievementsIds id)
{
    // Uses find rather than operator[], so asking for an unconfigured id adds no empty entry to
    // the map.
    const auto it = state.achievementIds.find(id);
    return it == state.achievementIds.end() ? std::string() : it->second;
}

bool PlayGamesScript::SignInOffered()
{
    // The comparison is strict: with a threshold of 13, age 13 is refused and 14 accepted. With
    // the default 0, an age of 0 is refused.
    return !ServiceDisabled() && Settings::UserAge() > Features::GetInt("googleLoginThresholdAge", 0);
}

void PlayGamesScript::Init()
{
    // The local table comes first, because a silent sign-in below answers at once and
    // GetAchievements needs the handler by then.
    PelluviaController::achievementHandler = AchievementsHandler::InitAchievements();
    // Must precede the ServiceDisabled check, which reads the availability this call may set.
    GamesService::LoadFromFile(engine::FileSystem::DataFolder() / "games-service.json");
    if (!ServiceDisabled() && AppConfig::EnableAchievements)
    {
        GamesService::Activate(DebugLog());
        // The age is not checked on this branch because SignIn checks it itself.
        if (Pref(signInSuccessKey) >= 1)
            SignIn(true);
        else if (SignInOffered() && Pref(askedKey) == 0)
            GoogleSignInQuestion();
    }
    // Outside the service check, so the days in a row also count on a machine without the service.
    StartRoutine(DaysInARowLater());
}

engine::Routine PlayGamesScript::DaysInARowLater()
{
    co_await engine::WaitSeconds(daysInARowDelay);
    CheckDaysInARow();
}

void PlayGamesScript::SignIn(bool silent)
{
    if (!SignInOffered() || GamesService::IsAuthenticated()) return;
    GamesService::Authenticate(silent,
                               [](bool success, std::string error)
                               {
                                   state.signedIn = success;
                                   if (success)
                                   {
                                       // Success resets the counter, so it holds the failed
                                       // attempts since the last success.
                                       SetPref(attemptsKey, 0);
                                       // The account's name stays out of the log.
                                       if (DebugLog()) Dbg::LogDebug("Games service: signed in");
                                       GetAchievements();
                                   }
                                   else
                                   {
                                       SetPref(attemptsKey, Pref(attemptsKey) + 1);
                                       if (DebugLog())
                                           Dbg::LogDebug("Games service: sign-in failed: " + error);
                                   }
                               });
}

void PlayGamesScript::GetAchievements()
{
    // Stored before the records arrive, so the next start signs in silently even if the service
    // has none.
    SetPref(signInSuccessKey, 1);
    GamesService::LoadAchievements(
        [](std::vector<GamesService::Record> records)
        {
            AchievementsHandler* handler = PelluviaController::achievementHandler.Get();
            // Leaving here keeps haveAchievements as it was; while it is false,
            // SetAchievementProgress drops every report.
            if (records.empty() || !handler)
            {
                if (DebugLog()) Dbg::LogDebug("Games service: no achievement records");
                return;
            }
            for (const GamesService::Record& record : records)
            {
                // Unfinished records are kept too, because SetAchievementProgress reports only ids
                // found in this list.
                state.achievementsList.push_back(record);
                if (record.completed) handler->UnlockAchievement(record.id, true, record.lastReportedDate);
            }
            GamesService::LoadDescriptions(
                [handler](std::vector<GamesService::Description> descriptions)
                {
                    for (const GamesService::Description& description : descriptions)
                        handler->SetGoogleReward(description.id, description.points);
                });
            // Set before the sync, since SetAchievementProgress would drop any report made while
            // this is false.
            state.haveAchievements = true;
            handler->SyncGoogleWithUs();
        });
}

void PlayGamesScript::GoogleSignInQuestion()
{
    // Without a service there is nothing to sign in to: no question either.
    if (!AppConfig::EnableAchievements || ServiceDisabled()) return;
    const bool wasSignedIn = Pref(signInSuccessKey) >= 1;
    DialogM::Show(
        "google", "Google Play", Localization::Translate("DoYouHaveGoogleAccount"),
        {Localization::Translate("Cancel"), Localization::Translate(wasSignedIn ? "SignOut" : "SignIn")},
        true);
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(SignInQuestionClick));
}

void PlayGamesScript::SignInQuestionClick(int buttonId)
{
    if (buttonId == 1)
    {
        // The stored success may be from an earlier run whose silent sign-in failed now:
        // then only signing in changes anything.
        if (Pref(signInSuccessKey) > 0 && GamesService::IsAuthenticated())
            SignOut();
        else if (!GamesService::IsAuthenticated())
            SignIn(false);
    }
    // Written for cancelling too, so Init does not ask again at the next start.
    SetPref(askedKey, 1);
    DialogM::Destroy();
}

void PlayGamesScript::SignOut()
{
    // Without a session the stored success stays, and the next start tries the silent sign-in
    // again.
    if (!GamesService::IsAuthenticated()) return;
    // Left at 1, this would make Init sign the user in again at the next start.
    SetPref(signInSuccessKey, 0);
    GamesService::SignOut();
    state.signedIn = false;
}

void PlayGamesScript::UnlockAchievement(std::string_view id)
{
    if (id.empty()) return;
    // Recorded ahead of the checks in SetAchievementProgress, so the list also holds ids whose
    // report was then dropped.
    state.reported.emplace_back(id);
    SetAchievementProgress(id, 100.0f);
}

void PlayGamesScript::SetAchievementProgress(std::string_view id, float progress)
{
    if (ServiceDisabled() || !GamesService::IsAuthenticated() || !state.haveAchievements || id.empty())
        return;
    const auto record = std::find_if(state.achievementsList.begin(), state.achievementsList.end(),
                                     [id](const GamesService::Record& r) { return r.id == id; });
    // Progress sent to the service only rises: with 40 recorded, a report of 40 or less is dropped
    // and 41 goes out.
    if (record == state.achievementsList.end() || record->percentCompleted >= progress) return;
    // The callback captures its own copy of the id, as the view may not outlive the caller's
    // string.
    const std::string key(id);
    GamesService::ReportProgress(
        key, progress,
        [key, progress](bool success)
        {
            // Searched again rather than keeping the iterator, which a push_back to the list would
            // invalidate.
            const auto it = std::find_if(state.achievementsList.begin(), state.achievementsList.end(),
                                         [&key](const GamesService::Record& r) { return r.id == key; });
            // The percentage changes only once the service took the report, so after a failure a
            // later call with the same progress is sent again.
            if (success && it != state.achievementsList.end())
                it->percentCompleted = progress;
            else if (!success)
                Dbg::Log("Games service: progress " + std::to_string(progress) + " not reported for " + key);
        });
}

void PlayGamesScript::ShowAchievementsUI()
{
    if (!ServiceDisabled()) GamesService::ShowAchievementsUI();
}

void PlayGamesScript::Earn(AchievementsIds id)
{
    AchievementsHandler::Earn(id);
}

void PlayGamesScript::Progress(AchievementsIds id, float progress)
{
    // An id without configuration comes back empty from GamesId and is dropped in
    // SetAchievementProgress.
    if (state.signedIn) SetAchievementProgress(GamesId(id), progress);
    if (AchievementsHandler* handler = PelluviaController::achievementHandler.Get())
        handler->SetAchievementProgress(id, progress, state.signedIn);
}

void PlayGamesScript::SetAchivements()
{
    const int done = AppRoot::session.totalTasksDone;
    // There is no break: 25 tasks done earn Pro, Rookie and PieceOfCake together, and counts
    // already reached are passed to Earn again at each call.
    for (const auto& [count, id] :
         {std::pair{70, AchievementsIds::Expert}, std::pair{25, AchievementsIds::Pro},
          std::pair{5, AchievementsIds::Rookie}, std::pair{1, AchievementsIds::PieceOfCake}})
        if (done >= count) Earn(id);

    if (const float p = LessonResult::GetProgressTotalLessons(); p > 0.0f)
    {
        static constexpr AchievementsIds levels[] = {AchievementsIds::Level1Done, AchievementsIds::Level2Done,
                                                     AchievementsIds::Level3Done,
                                                     AchievementsIds::Level4Done};
        // Keeps the index inside the four-entry table; a difficulty of 5 would count as
        // Level4Done.
        const int level = std::clamp(Settings::LevelOfDifficulty(), 0, 3);
        Progress(levels[level], RoundForGPG(p));
    }
    for (const auto& [progress, id] :
         {std::pair{LessonResult::GetProgressForIntroLessons(), AchievementsIds::SectionIntro},
          std::pair{LessonResult::GetProgressForEasterLessons(), AchievementsIds::SectionEaster},
          std::pair{LessonResult::GetProgressForChristmasLessons(), AchievementsIds::SectionChristmas}})
        if (progress > 0.0f) Progress(id, RoundForGPG(progress));
}

float PlayGamesScript::RoundForGPG(float value)
{
    // Fractions above 1 are kept: 0.3 gives 1, 57.3 stays 57.3 and 100.4 gives 100. The lower
    // bound of 1 lets a small start show as progress.
    return value <= 0.0f ? 0.0f : std::clamp(value, 1.0f, 100.0f);
}

void PlayGamesScript::CheckDaysInARow()
{
    // Matches exact counts, so days 4 to 6 and those from 8 on earn nothing here.
    switch (AppRoot::DaysInARowAppLaunched())
    {
    case 2:
        Earn(AchievementsIds::TwoInRow);
        break;
    case 3:
        Earn(AchievementsIds::ThreeInRow);
        break;
    case 7:
        Earn(AchievementsIds::WeekInRow);
        break;
    default:
        break;
    }
}

void PlayGamesScript::ResetForTests()
{
    state = State{};
    GamesService::ResetForTests();
}

} // namespace pelluvia
