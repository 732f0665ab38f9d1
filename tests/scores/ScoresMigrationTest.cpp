/*
 * Runs the score migration over old result files of "en" and "ru" and compares what it leaves on
 * disk and in memory with expected fixtures. Each test copies its starting files first, then lets
 * Migrate drive the coroutine frame by frame on the fixture's owner component, and finally checks
 * files, settings, catalogue and the statistics event. One test starts the coroutine directly
 * instead, so that it can be cut off halfway and run again.
 */
#include "tests/scores/ScoresFixture.h"

#include "app/CoroutineUtils.h"
#include "platform/AnalyticsClient.h"

#include <exception>
#include <optional>

namespace pelluvia::test
{
namespace
{

// The migrations of older installations, run as the start-up runs them: a routine on a
// component, each step an error boundary, over frames of the fake clock.
class ScoresMigrationTest : public ScoresTest
{
protected:
    void SetUp() override
    {
        // The base comes first: installing the catalogues needs the private data folder and the
        // level setting.
        ScoresTest::SetUp();
        AppRoot::session.didStart = true;
        InstallCatalogue("en");
        InstallCatalogue("ru");
    }

    // Runs the migration to its end; the error text, "" after a normal end.
    std::string Migrate(bool isScoresMigrate)
    {
        // Empty while the routine runs, so an end without error ("") differs from no end at all.
        std::optional<std::string> error;
        CoroutineUtils::StartThrowingCoroutine(*owner, Scores::MigrateAllFromLessons(isScoresMigrate),
                                               [&error](std::exception_ptr e)
                                               {
                                                   // Set before the null check, so a normal end also
                                                   // stops the frame loop; an exception then replaces
                                                   // it with its text.
                                                   error = "";
                                                   if (!e) return;
                                                   try
                                                   {
                                                       std::rethrow_exception(e);
                                                   }
                                                   catch (const std::exception& ex)
                                                   {
                                                       error = ex.what();
                                                   }
                                               });
        // The routine may end within the start call, in which case no frame is stepped. The limit
        // of 20 turns a routine that hangs into "<still running>".
        for (int frame = 0; frame < 20 && !error; ++frame)
            driver.Step();
        return error.value_or("<still running>");
    }

    const AnalyticsClient::Event* StatEvent() const
    {
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == "scoresMigrationStat") return &event;
        return nullptr;
    }
    // A missing key gives -1, which no expected count equals; a value of another type makes
    // std::get throw.
    static int IntProperty(const AnalyticsClient::Event& event, std::string_view key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key) return std::get<int>(value);
        return -1;
    }
};

TEST_F(ScoresMigrationTest, TheFullRebuildWritesEveryLanguageFromItsOwnResults)
{
    CopyResults("full/old", "en");
    CopyResults("full/old", "ru");

    ASSERT_EQ(Migrate(true), "");

    // "ru" is migrated first; its lesson 8 must not count for "en".
    ExpectResultsAsIn("full/new", "en");
    ExpectResultsAsIn("full/new", "ru");
    EXPECT_EQ(Settings::Language(), "en");
    // The totals differ by language, 5 for "en" and 8 for "ru", so a mix-up shows in the sum of
    // 13.
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalScore(), 5);
    EXPECT_EQ(Scores::TotalScores(), 5 + 8);
    EXPECT_EQ(Scores::TotalAdditionalScores(), 1 + 2);
    const AnalyticsClient::Event* stat = StatEvent();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(IntProperty(*stat, "languagesCount"), 2);
    EXPECT_EQ(IntProperty(*stat, "totalLessonCount"), 3);
    EXPECT_TRUE(LessonResult::results.empty());
}

TEST_F(ScoresMigrationTest, TheCurrentLanguageWithoutResultsKeepsItsTotals)
{
    CopyResults("full/old", "ru");
    // With no lesson results for "en", this 40 could not be rebuilt from them and has to survive
    // as it is.
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "40"));

    ASSERT_EQ(Migrate(true), "");

    EXPECT_EQ(Text(ResultFile("en", "score-TotalScore.json")), "40");
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "scores.json")));
    ExpectResultsAsIn("full/new", "ru");
}

TEST_F(ScoresMigrationTest, TheLevelRepairKeepsUntouchedLessonsAndSkipsShortStrings)
{
    CopyResults("repair/old", "en");

    ASSERT_EQ(Migrate(false), "");

    ExpectResultsAsIn("repair/new", "en");
    // ExpectResultsAsIn looks only at files the fixture has, so files that must not appear need
    // their own checks.
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-8.json")));
    EXPECT_TRUE(log.Mentions("level string too short"));
    const AnalyticsClient::Event* stat = StatEvent();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(IntProperty(*stat, "totalLessonCount"), 1);
    EXPECT_EQ(IntProperty(*stat, "languagesCount"), 1);
}

TEST_F(ScoresMigrationTest, AKillBetweenStepsLosesNothingAndTheRunAgainFinishes)
{
    CopyResults("full/old", "en");
    CopyResults("full/old", "ru");
    LoadCatalogue("en");
    const int lessonsBefore = Lesson::Count();

    // The "ru" pass ends and waits a frame; the process dies before "en".
    CoroutineUtils::StartThrowingCoroutine(*owner, Scores::MigrateAllFromLessons(true), {});
    // No frame has been stepped yet: the whole "ru" pass ran inside the start call.
    ExpectResultsAsIn("full/new", "ru");
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "scores.json")));
    driver.world.Destroy(owner->GetObject());
    driver.Step();

    // The "ru" pass is over but "en" never began, so language and catalogue must already be back
    // at their starting state here.
    EXPECT_EQ(Settings::Language(), "en");
    EXPECT_EQ(Lesson::Count(), lessonsBefore);
    EXPECT_EQ(Lesson::catalogue.lessons.front()->language, "en");
    EXPECT_TRUE(engine::FileSystem::Exists(ResultFile("en", "lesson-7.json")));

    // The old owner went with its object, so Migrate needs a new one, and the lesson results must
    // be connected to it.
    owner = &driver.world.CreateObject("Owner").AddComponent<Owner>();
    LessonResultScores::Connect(owner->GetObject());
    ASSERT_EQ(Migrate(true), "");
    ExpectResultsAsIn("full/new", "en");
    ExpectResultsAsIn("full/new", "ru");
}

TEST_F(ScoresMigrationTest, TheStartingCatalogueIsBackWhenTheStartLanguageHasNone)
{
    CopyResults("full/old", "ru");
    LoadCatalogue("en");
    // Only the stored file goes; the catalogue loaded above stays in memory. substr(1) drops the
    // leading slash, since appending an absolute path would discard root.
    ASSERT_TRUE(engine::FileSystem::DeleteFile(
        root / "data" / Storage::GetLessonsJsonPath("en", Settings::Level()).substr(1)));

    ASSERT_EQ(Migrate(true), "");

    ExpectResultsAsIn("full/new", "ru");
    EXPECT_EQ(Settings::Language(), "en");
    // Fatal on purpose, as front() on an empty list is undefined.
    ASSERT_FALSE(Lesson::catalogue.lessons.empty());
    EXPECT_EQ(Lesson::catalogue.lessons.front()->language, "en");
}

} // namespace
} // namespace pelluvia::test
