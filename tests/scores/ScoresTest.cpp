/*
 * Checks how Scores keeps lesson results on disk and in memory: two point totals per language, and
 * one scores.json per language that maps a lesson number to a level string. Tests put files in
 * place, call InitTotalScores, then compare both the files and the values Scores holds. The home
 * build, InitLessonsScores, runs after LoadCatalogue. Saving takes two steps:
 * SaveCurrentLangScoreByLessonNum changes the text held in memory, and SaveScoreJsonToLocal writes
 * it out.
 */
#include "tests/scores/ScoresFixture.h"

#include "settings/Features.h"

#include <vector>

namespace pelluvia::test
{
namespace
{

using Record = ScoreAndIsDone;

// ---- totals ----

TEST_F(ScoresTest, AFreshLanguageEndsWithBothTotalFilesHoldingZero)
{
    Scores::InitTotalScores(false, true);

    EXPECT_EQ(Text(ResultFile("en", "score-TotalScore.json")), "0");
    EXPECT_EQ(Text(ResultFile("en", "score-TotalAdditionalScore.json")), "0");
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("ru", "score-TotalScore.json")));
    EXPECT_EQ(Scores::TotalScores(), 0);
}

TEST_F(ScoresTest, TotalsAddEveryLanguageAndTheRewardPointsOfAchievements)
{
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "12"));
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalAdditionalScore.json"), "3"));
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("ru", "score-TotalScore.json"), "30"));
    // The -4 must not cancel points of another language: 3 + 0 gives 3, where plain adding would
    // give -1.
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("ru", "score-TotalAdditionalScore.json"), "-4"));
    Scores::InitTotalScores(false, true);
    Scores::SetRewardScores(25);

    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalScore(), 12);
    EXPECT_EQ(Scores::TotalScores(), 12 + 30 + 25);
    EXPECT_EQ(Scores::TotalAdditionalScores(), 3); // a negative total counts as 0
    EXPECT_EQ(Scores::LangScores("ru").CurrentLangTotalScore(), 30);

    // Earning in the current language writes its file at once.
    Scores::currLangScores->SetCurrentLangTotalScore(20);
    EXPECT_EQ(Text(ResultFile("en", "score-TotalScore.json")), "20");
    EXPECT_EQ(Scores::TotalScores(), 20 + 30 + 25);

    Scores::SetRewardScores(-5);
    EXPECT_EQ(Scores::RewardScores(), 0);
}

TEST_F(ScoresTest, BrokenTotalFilesCountAsZeroAndTheCurrentOneIsRewritten)
{
    // No content, no number, a negative number, and a number with a tail. The last shows that the
    // whole text must parse: 12x gives 0 and not 12.
    for (const char* text : {"", "abc", "-7", "12x"})
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), text));
        Scores::InitTotalScores(false, false);
        EXPECT_EQ(Scores::currLangScores->CurrentLangTotalScore(), 0);
        EXPECT_EQ(Text(ResultFile("en", "score-TotalScore.json")), "0");
    }
}

TEST_F(ScoresTest, AResetWritesZeroTotalsForEveryLanguageAndAnEmptyScoresFile)
{
    CopyFixture("store/scores-3levels.json", "en", "scores.json");
    // ru is not the current language, so its 30 going to 0 shows that a reset reaches beyond the
    // language in use.
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("ru", "score-TotalScore.json"), "30"));
    Scores::InitTotalScores(true, false);

    EXPECT_EQ(Text(ResultFile("ru", "score-TotalScore.json")), "0");
    EXPECT_EQ(Text(ResultFile("en", "score-TotalAdditionalScore.json")), "0");
    EXPECT_EQ(Text(ResultFile("en", "scores.json")), "");
    EXPECT_EQ(Scores::TotalScores(), 0);
}

// ---- level strings ----

TEST_F(ScoresTest, TheLevelStringOfAResultListsScoresThenProgress)
{
    // Four records are three levels plus the diamond record at the end. The string holds all four
    // scores first, with a plus sign after the score of a finished level, then the progress of the
    // three levels only: 2 x 4 - 1 = 7 entries.
    LessonResult result(7);
    result.scoresAndIsDonePerLevel = std::vector<Record>{
        {true, 6, 0, 0, 100}, {false, 4, 0, 0, 40}, {false, 0, 0, 0, 0}, {false, 2, 0, 0, 0}};
    EXPECT_EQ(Scores::GetLevelsScoresString(result), "6+,4,0,2,100,40,0");
    result.scoresAndIsDonePerLevel.reset();
    EXPECT_EQ(Scores::GetLevelsScoresString(result), "");
}

// One input for DecodeLevelString. The count includes the diamond record, so 4 means three levels,
// and expected must hold exactly that many records.
struct DecodeCase
{
    const char* name;
    const char* text;
    int count;
    // score, done, progress of every record; the last is the diamond record.
    std::vector<Record> expected;
};

// The length of a string tells how many records it was written with: 7 entries mean 4 records, 11
// mean 6. With 11 entries the diamonds sit at index 5 and progress starts at index 6. Reading that
// string as if it had 4 records would take the fourth level's 0 for the diamonds.
TEST_F(ScoresTest, LevelStringsAreDecodedByTheCountTheyWereWrittenWith)
{
    // In the row with entries that do not parse, dropping the empty one leaves x+, y, 3, 0, 50, z,
    // 1. Those are four scores and three progress values, so the 3 belongs to the third level and
    // the final 1 is its progress. The plus still marks x+ as done although its number reads 0.
    const std::vector<DecodeCase> cases = {
        {"written with the current count",
         "6+,4,0,2,100,40,0",
         4,
         {{true, 6, 0, 0, 100}, {false, 4, 0, 0, 40}, {false, 0, 0, 0, 0}, {false, 2, 0, 0, 0}}},
        // Three levels read with four: the stars stay stars and the diamonds diamonds.
        {"fewer levels than now",
         "6+,4,0,2,100,40,0",
         5,
         {{true, 6, 0, 0, 100}, {false, 4, 0, 0, 40}, {false, 0, 0, 0, 0}, {}, {false, 2, 0, 0, 0}}},
        {"more levels than now",
         "6+,4,0,0,0,2,100,40,0,0,0",
         4,
         {{true, 6, 0, 0, 100}, {false, 4, 0, 0, 40}, {false, 0, 0, 0, 0}, {false, 2, 0, 0, 0}}},
        {"a short string gives zeros beyond its entries",
         "6+,4",
         5,
         {{true, 6, 0, 0, 0}, {false, 4, 0, 0, 0}, {}, {}, {}}},
        {"entries that do not parse give 0, empty ones drop out",
         "x+,y,,3,0,50,z,1",
         4,
         {{true, 0, 0, 0, 50}, {false, 0, 0, 0, 0}, {false, 3, 0, 0, 1}, {}}},
        {"empty", "", 3, {{}, {}, {}}},
    };
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Record> got = Scores::DecodeLevelString(c.text, c.count);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].score, c.expected[i].score);
            EXPECT_EQ(got[i].isDone, c.expected[i].isDone);
            EXPECT_EQ(got[i].progress, c.expected[i].progress);
        }
    }
}

// ---- scores.json ----

TEST_F(ScoresTest, ALessonSavedBeforeAnyReadKeepsTheOtherLessonsOfTheFile)
{
    CopyFixture("store/scores-3levels.json", "en", "scores.json");
    Scores::InitTotalScores(false, false);

    // Nothing has been read yet, so the save itself has to bring in the text of the file. Starting
    // from an empty text would drop lessons 7 and 8 at the next write.
    Scores::currLangScores->SaveCurrentLangScoreByLessonNum(9, "1,1,1,1,0,10,10,10,10");
    Scores::SaveScoreJsonToLocal(std::nullopt, false);

    const engine::Json written = Json(Text(ResultFile("en", "scores.json")));
    EXPECT_EQ(written.value("7", ""), "6+,4,0,2,100,40,0");
    EXPECT_EQ(written.value("8", ""), "1,1,1,0,10,10,10");
    EXPECT_EQ(written.value("9", ""), "1,1,1,1,0,10,10,10,10");
}

TEST_F(ScoresTest, NothingIsWrittenWithoutAHeldText)
{
    Scores::InitTotalScores(false, false);
    Scores::SaveScoreJsonToLocal(std::nullopt, false);
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "scores.json")));
}

TEST_F(ScoresTest, HomeIconsReadTheRecordsAndDoneCountsOfTheCatalogue)
{
    Features::difficultyLevels = 3;
    CopyFixture("store/scores-3levels.json", "en", "scores.json");
    Scores::InitTotalScores(false, false);
    LoadCatalogue("en");
    Scores::InitLessonsScores(false);

    const Record seven = Scores::currLangScores->GetLessonScoresAndIsDoneByLevel(7, 0);
    EXPECT_TRUE(seven.isDone);
    EXPECT_EQ(seven.score, 6);
    EXPECT_EQ(seven.progress, 100);
    // Index 3 is the diamond record, not a fourth level, because the level count is 3.
    EXPECT_EQ(Scores::currLangScores->GetLessonScoresAndIsDoneByLevel(7, 3).score, 2);
    EXPECT_EQ(Scores::currLangScores->GetLessonProgress(8), 10);
    // One count per level and none for the diamonds. Lesson 7 has a plus on its first level only,
    // and lesson 8, stored as 1,1,1,0,10,10,10, has none.
    EXPECT_EQ(Scores::LessonsDoneCountByLevel(), (std::vector<int>{1, 0, 0}));
    // A lesson never played.
    const Record never = Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(99);
    EXPECT_FALSE(never.isDone);
    EXPECT_EQ(never.score + never.progress, 0);
}

TEST_F(ScoresTest, AHeldTextThatIsNotJsonGivesNoScoresAndAMergeStartsAfresh)
{
    CopyFixture("store/scores-invalid.json", "en", "scores.json");
    Scores::InitTotalScores(false, false);
    LoadCatalogue("en");
    Scores::InitLessonsScores(false);

    EXPECT_EQ(Scores::currLangScores->GetScoreByLessonNum(7), 0);
    EXPECT_TRUE(log.Mentions("Unable to parse scoreByLvl JSON key = 7"));
    Scores::currLangScores->SaveCurrentLangScoreByLessonNum(8, "1,1,1,1,0,5,5,5,5");
    Scores::SaveScoreJsonToLocal(std::nullopt, false);
    EXPECT_EQ(Json(Text(ResultFile("en", "scores.json"))), Json(R"({"8":"1,1,1,1,0,5,5,5,5"})"));
}

TEST_F(ScoresTest, ALegacyFileIsMergedAndDeletedOnlyOnceScoresJsonHoldsIt)
{
    CopyFixture("store/score-7.json", "en", "score-7.json");
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "9"));
    Scores::InitTotalScores(false, false);

    // A read merges it into the held text; the file stays until scores.json is written.
    EXPECT_EQ(Scores::ReadScoreFromLocal("en", "7", Scores::currLangScores), "3+,3+,0,0,1,100,100,0,0");
    // True while merged text is held in memory but not yet written; the save below turns it off.
    EXPECT_TRUE(Scores::IsMigrationScoreToJson());
    EXPECT_TRUE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));

    // The write has to come before the delete. If the read removed the old file, an app that
    // stopped before this call would lose the lesson's score.
    Scores::SaveScoreJsonToLocal(std::nullopt, false);
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));
    EXPECT_EQ(Json(Text(ResultFile("en", "scores.json"))), Json(R"({"7":"3+,3+,0,0,1,100,100,0,0"})"));
    EXPECT_FALSE(Scores::IsMigrationScoreToJson());
}

// An empty legacy file holds no score: it is deleted when read, so it is not read again.
TEST_F(ScoresTest, AnEmptyLegacyFileIsDeletedWhenRead)
{
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-7.json"), ""));
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "9"));
    Scores::InitTotalScores(false, false);

    EXPECT_EQ(Scores::ReadScoreFromLocal("en", "7", Scores::currLangScores), "");
    // Unlike a file that holds a score, this one goes without waiting for a save, as there is
    // nothing to lose.
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));
}

TEST_F(ScoresTest, TheHomeScreenBuildWritesMergedLegacyFiles)
{
    CopyFixture("store/score-7.json", "en", "score-7.json");
    ASSERT_TRUE(engine::FileSystem::WriteText(ResultFile("en", "score-TotalScore.json"), "9"));
    Scores::InitTotalScores(false, false);
    LoadCatalogue("en");
    // No save call follows: the build itself merges the old file, writes scores.json and removes
    // the old file.
    Scores::InitLessonsScores(false);

    EXPECT_FALSE(Scores::IsJsonFileMigrated());
    EXPECT_TRUE(Scores::currLangScores->GetLessonScoresAndIsDoneByLevel(7, 1).isDone);
    EXPECT_FALSE(engine::FileSystem::Exists(ResultFile("en", "score-7.json")));
    EXPECT_EQ(Json(Text(ResultFile("en", "scores.json"))).value("7", ""), "3+,3+,0,0,1,100,100,0,0");
}

TEST_F(ScoresTest, TheResetListClearsTheLanguageOnceAndLeavesItsComma)
{
    CopyFixture("store/scores-3levels.json", "en", "scores.json");
    Features::difficultyLevels = 3;
    Scores::InitTotalScores(false, false);
    LoadCatalogue("en");
    Settings::SetLangStrToResetScores("ru,en,");

    Scores::InitLessonsScores(false);
    EXPECT_EQ(Scores::currLangScores->GetScoreByLessonNum(7), 0);
    EXPECT_EQ(Scores::LessonsDoneCountByLevel(), (std::vector<int>{0, 0, 0}));
    // Only the name en is taken out and both commas stay, so code that reads this list has to
    // accept empty entries.
    EXPECT_EQ(Settings::LangStrToResetScores(), "ru,,");

    Scores::InitLessonsScores(false);
    // The list no longer names en, so the second build loads the score again. Finding 6 shows that
    // the first build left the stored text in place.
    EXPECT_EQ(Scores::currLangScores->GetScoreByLessonNum(7), 6);
}

} // namespace
} // namespace pelluvia::test
