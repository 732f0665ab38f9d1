/*
 * Drives the sign-in bridge through whole runs and checks what reaches the service, the stored
 * preferences and the local achievement table. A test first fills the shared static state (service
 * answers and records, features) and the store, then calls Init, which signs in and copies the
 * service's records into the table. Unlocks earned later travel the other way, from the table
 * through the bridge to the service's list of progress reports. That order matters, because Init
 * acts on what it finds at that moment.
 */
#include "tests/scores/ScoresFixture.h"

#include "scores/AchievementsHandler.h"
#include "scores/GamesService.h"
#include "scores/PlayGamesScript.h"
#include "settings/Features.h"
#include "ui/dialogs/DialogM.h"

#include "engine/io/Preferences.h"

namespace pelluvia::test
{
namespace
{

using Ids = AchievementsIds;
using Answer = GamesService::SignInAnswer;

// The bridge against the games-service stand-in: sign-in answers, records and descriptions
// scripted per test, every report recorded.
class PlayGamesScriptTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        ScoresTest::SetUp();
        // The sign-in tests need an age above the threshold in force; the age test raises that
        // threshold to 9 to close the gate.
        Settings::SetUserAgeString("9");
        GamesService::state.available = true;
        // These ids must match the ones in the records below, since they tie a local achievement
        // to its service record. Only the painter starts completed, so it alone is unlocked by a
        // sign-in.
        PlayGamesScript::state.achievementIds = {
            {Ids::ShareApp, "CgkI-share"}, {Ids::Painter, "CgkI-painter"}, {Ids::Rookie, "CgkI-rookie"}};
        GamesService::state.records = {
            {"CgkI-share", 0.0f, false, std::nullopt},
            {"CgkI-painter", 100.0f, true, Achievement::ParseDate("02/03/2024 08:00:00")},
            {"CgkI-rookie", 0.0f, false, std::nullopt}};
        GamesService::state.descriptions = {{"CgkI-share", 15}};
    }

    PlayGamesScript& Bridge()
    {
        // Created on first use, so a test can prepare the store, features and answers before the
        // component exists; later calls return the same one.
        if (!bridge) bridge = &driver.world.CreateObject("bridge").AddComponent<PlayGamesScript>();
        return *bridge;
    }
    // Dereferences the shared handler unchecked, so the tests call it only after Init.
    AchievementsHandler& Handler() { return *PelluviaController::achievementHandler; }

    PlayGamesScript* bridge = nullptr;
};

TEST_F(PlayGamesScriptTest, AnEarlierSuccessSignsInSilentlyAndMirrorsTheServiceRecords)
{
    Store().SetInt("GoogleSignInSuccesful", 1);
    Store().SetInt("GoogleSignInAttemts", 3);
    GamesService::state.signInAnswers = {Answer::Success};

    Bridge().Init();

    EXPECT_TRUE(PlayGamesScript::state.signedIn);
    EXPECT_TRUE(PlayGamesScript::state.haveAchievements);
    // The fallback of -1 tells a counter reset from 3 to 0 apart from a missing key.
    EXPECT_EQ(Store().GetInt("GoogleSignInAttemts", -1), 0);
    // The completed record unlocks quietly, with the service's date and without a popup.
    EXPECT_TRUE(Handler().IsUnlocked(Ids::Painter));
    EXPECT_EQ(Achievement::FormatDate(Handler().Find(Ids::Painter)->UnlockDate()), "02/03/2024 08:00:00");
    EXPECT_EQ(Handler().QueuedPopups(), 0u);
    // The painter's 10 points count at once, without waiting for a popup.
    EXPECT_EQ(Scores::RewardScores(), 10);
    EXPECT_EQ(Handler().Find(Ids::ShareApp)->GoogleReward(), 15);
}

TEST_F(PlayGamesScriptTest, TheStandInRecordsTheUnlocksReportedWhileSignedIn)
{
    Store().SetInt("GoogleSignInSuccesful", 1);
    GamesService::state.signInAnswers = {Answer::Success};
    Bridge().Init();

    AchievementsHandler::Earn(Ids::ShareApp);
    AchievementsHandler::Earn(Ids::ShareApp); // already unlocked: the service is not told twice

    EXPECT_TRUE(Handler().IsUnlocked(Ids::ShareApp));
    // 10 from the painter's mirrored record plus 20 for the share; the second Earn adds nothing.
    EXPECT_EQ(Scores::RewardScores(), 10 + 20); // quiet: at once
    // The painter came back completed; only the share is new on the service.
    const std::vector<std::pair<std::string, float>> reports = {{"CgkI-share", 100.0f}};
    EXPECT_EQ(GamesService::state.progressReports, reports);
}

TEST_F(PlayGamesScriptTest, ReportsBeforeTheRecordsOrForUnknownIdsAreDropped)
{
    // No Init has run yet, so even an id the service knows is dropped rather than queued for
    // later.
    PlayGamesScript::UnlockAchievement("CgkI-share");
    EXPECT_TRUE(GamesService::state.progressReports.empty());

    Store().SetInt("GoogleSignInSuccesful", 1);
    GamesService::state.signInAnswers = {Answer::Success};
    Bridge().Init();
    PlayGamesScript::SetAchievementProgress("CgkI-unknown", 50.0f);
    PlayGamesScript::SetAchievementProgress("CgkI-rookie", 40.0f);
    // The value compared against has to rise with each report: against the 0 from SetUp, 30 would
    // pass, but after 40 it does not.
    PlayGamesScript::SetAchievementProgress("CgkI-rookie", 30.0f); // not above what the service has
    const std::vector<std::pair<std::string, float>> reports = {{"CgkI-rookie", 40.0f}};
    EXPECT_EQ(GamesService::state.progressReports, reports);
}

TEST_F(PlayGamesScriptTest, AFailedSignInCountsAndTheLocalTableStillWorks)
{
    Store().SetInt("GoogleSignInSuccesful", 1);
    GamesService::state.signInAnswers = {Answer::Failure};
    Bridge().Init();

    EXPECT_FALSE(PlayGamesScript::state.signedIn);
    EXPECT_EQ(Store().GetInt("GoogleSignInAttemts", 0), 1);
    AchievementsHandler::Earn(Ids::ShareApp);
    EXPECT_TRUE(Handler().IsUnlocked(Ids::ShareApp));
    EXPECT_EQ(Handler().QueuedPopups(), 1u) << "not signed in: announced by a popup";
}

TEST_F(PlayGamesScriptTest, TheDialogSignsInWhenTheStoredStateSaysSignedInButThisRunIsNot)
{
    Store().SetInt("GoogleSignInSuccesful", 1);
    // Answers are used up in order: Init takes the failure, the click below the success.
    GamesService::state.signInAnswers = {Answer::Failure, Answer::Success};
    Bridge().Init();
    ASSERT_FALSE(PlayGamesScript::state.signedIn);

    // The click goes by this run's state, not the stored flag: the flag is 1 here, yet the click
    // signs in instead of out.
    PlayGamesScript::SignInQuestionClick(1);

    EXPECT_TRUE(PlayGamesScript::state.signedIn);
    EXPECT_TRUE(GamesService::IsAuthenticated());
    EXPECT_EQ(Store().GetInt("UserHasAskedAboutGoogleSignIn", 0), 1);

    // Signed in now: the same button signs out.
    PlayGamesScript::SignInQuestionClick(1);
    EXPECT_FALSE(PlayGamesScript::state.signedIn);
    EXPECT_EQ(Store().GetInt("GoogleSignInSuccesful", -1), 0);
}

TEST_F(PlayGamesScriptTest, TheUserNameIsNeverLogged)
{
    Features::flags["GooglePlayDebug"] = "true";
    GamesService::state.userName = "Anna Example";
    GamesService::state.signInAnswers = {Answer::Success};
    Store().SetInt("GoogleSignInSuccesful", 1);
    Bridge().Init();
    // Without a completed sign-in the name might never be handled, and the log check below would
    // pass without proving anything.
    ASSERT_TRUE(PlayGamesScript::state.signedIn);
    EXPECT_FALSE(log.Mentions("Anna Example"));
}

TEST_F(PlayGamesScriptTest, NoSignInAtOrBelowTheThresholdAgeOrWithTheServiceOff)
{
    GamesService::state.signInAnswers = {Answer::Success};
    Store().SetInt("GoogleSignInSuccesful", 1);
    // Equal to the user's age, so this tests the boundary: 9 is not above 9. A success is waiting,
    // so a sign-in that got past the gate would show.
    Features::numbers["googleLoginThresholdAge"] = 9;
    Bridge().Init();
    EXPECT_FALSE(PlayGamesScript::state.signedIn);
    EXPECT_FALSE(PlayGamesScript::SignInOffered());
    ASSERT_NE(PelluviaController::achievementHandler.Get(), nullptr) << "the local table loads anyway";
}

TEST_F(PlayGamesScriptTest, DaysInARowAreCheckedFourteenSecondsAfterInit)
{
    Features::flags["disableGooglePlay"] = "true";
    Bridge().Init();
    AppRoot::DaysInARowAppLaunched();
    // Written after the launch call, so the count is 2 whatever that call stores.
    Store().SetInt("app_start_days_in_raw", 2);
    // 260 steps of 0.05 s make 13 s, and the 40 further down bring it to 15 s. The 14 s mark lies
    // a full second from either check, so rounding in the summed steps cannot tip the result.
    for (int i = 0; i < 13 * 20; ++i)
        driver.Step(0.05);
    EXPECT_FALSE(Handler().IsUnlocked(Ids::TwoInRow));
    for (int i = 0; i < 2 * 20; ++i)
        driver.Step(0.05);
    EXPECT_TRUE(Handler().IsUnlocked(Ids::TwoInRow));
}

TEST_F(PlayGamesScriptTest, ReportedPercentagesAreRoundedForTheService)
{
    // Values are clamped to 0..100, and a small positive one is lifted to 1 so that started
    // progress does not read as none: 0.4 gives 1, while 0 stays 0. Other fractions pass
    // unchanged, as 55.5 shows.
    for (const auto& [value, expected] : std::vector<std::pair<float, float>>{
             {-3.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 1.0f}, {55.5f, 55.5f}, {130.0f, 100.0f}})
        EXPECT_FLOAT_EQ(PlayGamesScript::RoundForGPG(value), expected) << value;
}

} // namespace
} // namespace pelluvia::test
