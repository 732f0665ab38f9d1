/*
 * Starts the app over the stored results of an older installation and checks what the start does
 * with the score files of two languages. SetUp stores this version and both languages; each test
 * then puts its files into the results folders, calls StartApp and reads settings, totals and
 * files back. Two flags in the settings steer the work: one for rebuilding the stars from the
 * results, one for the level repair. A restart within a test needs ForgetScores first, so that the
 * totals are not simply taken from memory.
 */
#include "tests/scores/ScoresFixture.h"
#include "tests/shell/ShellFixture.h"

#include "content/LessonResult.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "scores/Scores.h"

namespace pelluvia::test
{
namespace
{

// The start of an older installation (this version stored), without network: "en" (current)
// and "ru" installed, the preloaded content unpacked long ago, and the score files of
// tests/fixtures/scores in the results folders.
class StartupSequenceScoresTest : public WithScoreFiles<ShellTest>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ServerHosts::staging = server->AddRefusingHost();
        InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
        Settings::SetLanguage("en");
        Settings::SetPreloadedAssetsUnpacked(true);
        InstallCatalogue("en");
        InstallCatalogue("ru");
        // Installed by an earlier start of this version.
        Settings::SetString("app_version", Settings::APP_VERSION());
    }

    // What a new process has forgotten: the score store and the results in memory.
    void ForgetScores()
    {
        Scores::ResetForTests();
        PlayGamesScript::ResetForTests();
        LessonResult::Clear();
        // The main object survives the simulated restart, so its PlayGamesScript components are
        // removed by hand and the next start can attach its own.
        for (PlayGamesScript* bridge : main->GetObject().GetComponents<PlayGamesScript>())
            driver.world.DestroyImmediate(*bridge);
    }

    // Marks the star rebuild as done, which leaves the level repair as the migration under test.
    // The totals 9 and 4 lie in files of their own. A failed ASSERT returns from this helper only.
    void LegacyRepairInstall()
    {
        Settings::SetIsScoresMigrated(true);
        CopyFixture("repair/old/en/lesson-7.json", "en", "lesson-7.json");
        CopyFixture("repair/old/en/score-7.json", "en", "score-7.json");
        CopyFixture("repair/old/en/score-8.json", "en", "score-8.json");
        ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "9"));
        ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalAdditionalScore.json"), "4"));
    }
};

TEST_F(StartupSequenceScoresTest, TheFirstStartRebuildsTheStarsFromTheResultsAndARestartKeepsThem)
{
    CopyResults("full/old", "en");
    CopyResults("full/old", "ru");

    ASSERT_TRUE(StartApp());

    ExpectResultsAsIn("full/new", "en");
    ExpectResultsAsIn("full/new", "ru");
    EXPECT_TRUE(Settings::IsScoresMigrated());
    EXPECT_TRUE(Settings::IsLvlBugMigrated());
    EXPECT_EQ(Settings::Language(), "en");
    // TotalScores adds up both languages: 5 for en and 8 for ru.
    EXPECT_EQ(Scores::TotalScores(), 5 + 8);
    EXPECT_EQ(Scores::TotalAdditionalScores(), 1 + 2);
    ASSERT_EQ(main->GetObject().GetComponents<PlayGamesScript>().size(), 1u);
    EXPECT_TRUE(PelluviaController::achievementHandler);

    // Stars earned after the migration: a second rebuild from the results would lose them.
    Scores::currLangScores->SetCurrentLangTotalScore(50);
    ForgetScores();
    ASSERT_TRUE(StartApp());

    // Only the en part was changed, to 50, so the sum is 58; a second rebuild would bring back 5 +
    // 8 = 13.
    EXPECT_EQ(Scores::TotalScores(), 50 + 8);
    EXPECT_EQ(Scores::TotalAdditionalScores(), 1 + 2);
}

TEST_F(StartupSequenceScoresTest, TheLevelRepairMergesTheLegacyFilesAndDeletesThemOnceWritten)
{
    LegacyRepairInstall();

    ASSERT_TRUE(StartApp());

    const engine::Json merged = Json(Text(ResultFile("en", "scores.json")));
    ASSERT_TRUE(merged.is_object());
    EXPECT_EQ(merged.value("7", ""), "5+,5+,5+,5+,0,100,100,100,100") << "repaired from lesson-7.json";
    EXPECT_EQ(merged.value("8", ""), "2,1") << "too short to repair, kept as it was";
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-8.json")));
    EXPECT_TRUE(Settings::IsLvlBugMigrated());
    EXPECT_EQ(Scores::TotalScores(), 9);
    EXPECT_EQ(Scores::TotalAdditionalScores(), 4);
}

TEST_F(StartupSequenceScoresTest, LegacyFilesStayWhileTheMergedFileCannotBeWritten)
{
    LegacyRepairInstall();
    // A folder in the merged file's place: every write of it fails.
    ASSERT_TRUE(engine::FileSystem::CreateFolders(ResultFile("en", "scores.json")));

    ASSERT_TRUE(StartApp());

    // The old files must keep their exact text, since with scores.json blocked the scores have no
    // merged copy to be read from.
    EXPECT_EQ(Text(ResultFile("en", "score-7.json")), "0,0,0,4,0,0,0,0,40");
    EXPECT_EQ(Text(ResultFile("en", "score-8.json")), "2,1");
    EXPECT_EQ(Scores::TotalScores(), 9);
}

TEST_F(StartupSequenceScoresTest, AFreshInstallRemovesTheCurrentLanguagesResultsAndMigratesNothing)
{
    CopyResults("full/old", "en");
    CopyResults("full/old", "ru");
    // SetUp stored this version; without it the start counts as a fresh install, whatever result
    // files lie on disk.
    Settings::DeleteKey("app_version");

    ASSERT_TRUE(StartApp());

    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "lesson-7.json")));
    EXPECT_TRUE(engine::FileSystem::Exists(ResultFile("ru", "lesson-7.json")));
    // Both flags are set although nothing was converted, so a later start has no migration left to
    // run.
    EXPECT_TRUE(Settings::IsScoresMigrated());
    EXPECT_TRUE(Settings::IsLvlBugMigrated());
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("ru", "scores.json"))) << "no migration ran";
}

} // namespace
} // namespace pelluvia::test
