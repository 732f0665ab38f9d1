/*
 * Checks how a LessonResult turns task results into score, diamonds, progress and done state, and
 * how it is written to and read from its file. Scoring joins two sources: the lesson's property
 * records say which tasks count and for how much, and the task results say what the player
 * reached. The first argument of UpdateScoreAndIsDone loads the lesson's document when the records
 * are absent, and the second also builds the table per level. The current result, the map of all
 * results and the score table are static, so several tests read their outcome there and not from a
 * return value.
 */
#include "content/LessonResult.h"

#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/TaskSlideshowResult.h"
#include "storage/Storage.h"
#include "tests/content/ContentTest.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using engine::Json;
using engine::JsonUtil;
using Status = TaskResult::Status;

class LessonResultTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        // Puts lesson 12 into the catalogue and its document at the path named by url. The
        // document is stored but not parsed, so the lesson has no task records until a test or the
        // scoring code loads it.
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
            R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true}]})", true));
        WriteData("/lessons/json/12.json", Fixture("lesson-core.json"));
        lesson = Lesson::GetLessonByNumber(12);
    }

    // A lesson whose property records are the given ones (no task models).
    static std::shared_ptr<Lesson> WithRecords(std::vector<Lesson::SomeTaskProperties> records)
    {
        auto l = std::make_shared<Lesson>();
        // Number 77 is not in the catalogue. Tests attach the lesson to the result directly, so
        // scoring sees exactly the given records.
        l->number = 77;
        l->somePropertiesOfTasks = std::move(records);
        return l;
    }

    // Builds a record that counts: visible, worth points, not optional and in no group. Tests then
    // change a single field to see its effect. In the level text a semicolon follows each level,
    // so "1;2;" means levels 1 and 2.
    static Lesson::SomeTaskProperties Counted(int id, int points, std::string levels = "0;1;2;3;")
    {
        Lesson::SomeTaskProperties p;
        p.taskId = id;
        p.isVisible = true;
        p.points = points;
        p.taskLevels = std::move(levels);
        return p;
    }

    // A result read from a stored object, as the file reader makes them (no task check).
    static std::unique_ptr<TaskResult> Stored(int id, Status status, int aScore = 0)
    {
        auto result = std::make_unique<TaskSlideshowResult>();
        // Status goes in as its number, the form used in a file. This path needs no lesson or
        // task, so a test can pair a result with any record id, or give two results the same id.
        result->UpdateFromJson(
            R"({"task_id": )" + std::to_string(id) + R"(, "type": "slideshow", "status": )" +
            std::to_string(static_cast<int>(status)) + R"(, "a_score": )" + std::to_string(aScore) + "}");
        return result;
    }

    std::shared_ptr<Lesson> lesson;
};

TEST_F(LessonResultTest, ScoreCountsOnlyTheTasksThatCount)
{
    // Each entry of results is task id, status and diamonds. The expected score is in stars, which
    // come from the record's points and not from the result.
    struct Case
    {
        const char* name;
        std::vector<Lesson::SomeTaskProperties> tasks;
        std::vector<std::tuple<int, Status, int>> results;
        int score, diamonds;
        bool done;
        float progress;
    };
    // Each of these records fails one condition for counting. The head of a group is the
    // exception: its group id equals its own id, 9, so it counts for the group, while member 3
    // points to 9 and does not.
    Lesson::SomeTaskProperties optional = Counted(1, 2);
    optional.taskIsOptional = true;
    Lesson::SomeTaskProperties hidden = Counted(2, 2);
    hidden.isResultHidden = true;
    Lesson::SomeTaskProperties member = Counted(3, 2);
    member.belongsToGroupId = 9;
    Lesson::SomeTaskProperties head = Counted(9, 4);
    head.belongsToGroupId = 9;
    Lesson::SomeTaskProperties invisible = Counted(5, 2);
    invisible.isVisible = false;
    // With nothing to count the lesson is done at 100 percent, which avoids dividing by zero. In
    // the diamonds case task 2 is viewed but not done, so its 4 stars are missing while its 2
    // diamonds are added: 3 stars, 5 + 2 = 7 diamonds, 1 of 2 tasks. In the group case the
    // member's 4 diamonds are ignored along with its status, leaving 1.
    const Case cases[] = {
        {"nothing counts", {optional, hidden, member, Counted(4, 0), invisible}, {}, 0, 0, true, 100.0f},
        {"two of three done",
         {Counted(1, 1), Counted(2, 1), Counted(3, 1)},
         {{1, Status::Done, 0}, {2, Status::Done, 0}, {3, Status::Opened, 0}},
         2,
         0,
         false,
         200.0f / 3.0f},
        {"diamonds of every result, stars of done ones",
         {Counted(1, 3), Counted(2, 4)},
         {{1, Status::Done, 5}, {2, Status::FullyViewed, 2}},
         3,
         7,
         false,
         50.0f},
        {"a task without a result still counts",
         {Counted(1, 1), Counted(2, 1), Counted(3, 1)},
         {{1, Status::Done, 0}, {2, Status::Done, 0}},
         2,
         0,
         false,
         200.0f / 3.0f},
        {"the first of two results counts",
         {Counted(1, 2)},
         {{1, Status::Opened, 0}, {1, Status::Done, 9}},
         0,
         0,
         false,
         0.0f},
        {"a group counts through its own task",
         {head, member},
         {{9, Status::Done, 1}, {3, Status::Opened, 4}},
         4,
         1,
         true,
         100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult result;
        result.lesson = WithRecords(c.tasks);
        for (const auto& [id, status, aScore] : c.results)
            result.taskResults.push_back(Stored(id, status, aScore));
        // The return value is the done state. The same call fills the other fields and stamps the
        // result with the current difficulty level.
        EXPECT_EQ(result.UpdateScoreAndIsDone(false, false), c.done);
        EXPECT_EQ(result.score, c.score);
        EXPECT_EQ(result.additionalScore, c.diamonds);
        EXPECT_FLOAT_EQ(result.progress, c.progress);
        EXPECT_EQ(result.level, Settings::LevelOfDifficulty());
    }
}

TEST_F(LessonResultTest, TheCantReadHiddenTasksCountWhenTheLessonShowsThem)
{
    Lesson::SomeTaskProperties hidden = Counted(1, 2);
    hidden.isVisible = false;
    hidden.hiddenByCantRead = true;
    LessonResult result;
    result.lesson = WithRecords({hidden, Counted(2, 1)});
    result.taskResults.push_back(Stored(2, Status::Done));
    // Task 1 is left out at first, so the finished task 2 completes the lesson. Once the lesson
    // shows such tasks, task 1 counts without having a result, and the lesson is no longer done.
    EXPECT_TRUE(result.UpdateScoreAndIsDone(false, false));
    result.lesson->showCantReadHiddenTasks = true;
    EXPECT_FALSE(result.UpdateScoreAndIsDone(false, false));
}

TEST_F(LessonResultTest, ThePerLevelTableHasASlotPerLevelAndADiamondSlot)
{
    // Four levels; the universal level is not shown: slots 0..3 and the diamond slot 4.
    LessonResult result;
    // The table is also stored in the shared scores under the lesson number, so it has to be set
    // along with the lesson.
    result.lessonNo = 77;
    result.lesson =
        WithRecords({Counted(1, 2, "1;2;"), Counted(2, 3, "1;"), Counted(3, 1, "1;"), Counted(4, 5, "")});
    // Level 1 holds tasks 1, 2 and 3. The first two are done, giving 2 + 3 = 5 stars and 2 of 3
    // tasks, cut down to 66 percent. Level 2 holds task 1 alone and is complete. Task 4 has no
    // level text and falls into no slot. The diamonds 4 + 1 = 5 go to the last slot.
    result.taskResults.push_back(Stored(1, Status::Done, 4));
    result.taskResults.push_back(Stored(2, Status::Done));
    result.taskResults.push_back(Stored(3, Status::Opened, 1));
    result.UpdateScoreAndIsDone(false, true);
    ASSERT_TRUE(result.scoresAndIsDonePerLevel);
    const auto& table = *result.scoresAndIsDonePerLevel;
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].score, 0); // no task: not done, no progress
    EXPECT_FALSE(table[0].isDone);
    EXPECT_EQ(table[0].progress, 0);
    EXPECT_EQ(table[1].score, 5);
    EXPECT_EQ(table[1].taskCount, 3);
    EXPECT_EQ(table[1].doneTaskCount, 2);
    EXPECT_EQ(table[1].progress, 66);
    EXPECT_FALSE(table[1].isDone);
    EXPECT_TRUE(table[2].isDone);
    EXPECT_EQ(table[2].progress, 100);
    EXPECT_EQ(table[4].score, 5); // diamonds of the results of tasks with a level text
    EXPECT_FALSE(table[4].isDone);
    EXPECT_EQ(table[4].progress, 0);
    EXPECT_EQ(Scores::currLangScores->ScoreAndIsDoneHashT[77].size(), 5u);
    // The text lists the scores of all five slots, with a plus after a finished level, and then
    // the progress of the four level slots. The diamond slot has no progress entry.
    EXPECT_EQ(Scores::GetLevelsScoresString(result), "0,5,2+,0,5,0,66,100,0");

    // With the universal level shown, slot L - 1 holds every task that has a level text.
    Settings::SetDeveloperMode(true);
    // The table has to be built again after the mode changes. It grows to six slots, and the
    // diamonds move from slot 4 to slot 5, so code must take their place from the table size.
    result.UpdateScoreAndIsDone(false, true);
    const auto& universal = *result.scoresAndIsDonePerLevel;
    ASSERT_EQ(universal.size(), 6u);
    EXPECT_EQ(universal[4].taskCount, 3);
    EXPECT_EQ(universal[3].taskCount, 0);
}

TEST_F(LessonResultTest, TheFileLeavesOutEmptyValuesAndStoresFractionsTimesAThousand)
{
    LessonResult result(12);
    // The records have to be loaded before ToJson, since progress and score in the file depend on
    // the five counted tasks.
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Lesson::TaskParsing::FullTaskParsing));
    auto done = std::make_unique<TaskSlideshowResult>(6);
    // The result gets its lesson before the status is set, because it was made with just a task
    // id.
    done->lesson = lesson;
    done->SetStatus(Status::Done);
    result.taskResults.push_back(std::move(done));
    // A pair without a task id or without a value is not worth storing, so of these three just
    // task 1 with 9 is written. Ratings follow the same rule: the 0 is dropped, and 0.6666 becomes
    // 666, cut off and not rounded.
    result.bestResults = {{6, 0}, {0, 5}, {1, 9}};
    result.lessonRating = {{LessonResult::Ratings::Graphics, 0.0f},
                           {LessonResult::Ratings::Overall, 0.6666f}};
    const Json doc = *JsonUtil::Parse(result.ToJson());

    EXPECT_EQ(doc["number"], 12);
    // Progress is a percentage times a thousand: 1 of 5 tasks is 20 percent, stored as 20000.
    EXPECT_EQ(doc["progress"], 20000); // one of five counted tasks done
    EXPECT_EQ(doc["score"], 1);
    EXPECT_FALSE(JsonUtil::Has(doc, "rating_asked"));
    EXPECT_FALSE(JsonUtil::Has(doc, "feedback"));
    EXPECT_EQ(doc["best_results"], Json::parse(R"([{"task_id":1,"value":9}])"));
    EXPECT_EQ(doc["ratings"], Json::parse(R"([{"key":1,"value":666}])"));
    EXPECT_EQ(doc["task_results"].size(), 1u);
    EXPECT_EQ(doc["level"], Settings::LevelOfDifficulty());

    // Compares the order of the keys as well as their presence, so moving a field in the writer
    // fails here. is_done is written although this result is not done, unlike rating_asked, which
    // is left out when unset.
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"number", "score", "is_done", "progress", "additional_score",
                                              "additional_score_on_start", "additional_score_on_replay",
                                              "teacher_score", "published", "level", "task_results",
                                              "best_results", "ratings"}));

    LessonResult empty(12);
    const Json bare = *JsonUtil::Parse(empty.ToJson());
    EXPECT_FALSE(JsonUtil::Has(bare, "task_results"));
    EXPECT_FALSE(JsonUtil::Has(bare, "best_results"));
    EXPECT_FALSE(JsonUtil::Has(bare, "ratings"));
}

TEST_F(LessonResultTest, ReadingAnotherLevelMigratesTheResultAndWritesItAgain)
{
    // The current level is 1 while the stored result was made at level 2. This difference is what
    // makes the reader recompute the result and write it back.
    Settings::SetLevelOfDifficulty(1);
    WriteData(LessonResult::GetLessonFilePath(12), Fixture("results/lesson-12-level2.json"));
    ASSERT_TRUE(LessonResult::ReadFromLocalByLesson(12));
    const LessonResult& current = *LessonResult::currentLessonResult;
    EXPECT_TRUE(current.isMigrated);
    EXPECT_EQ(current.level, 1);
    EXPECT_EQ(current.teacherScore, 7);
    EXPECT_EQ(current.additionalScoreOnStart, 50);
    EXPECT_EQ(current.feedback, u"Nice");
    ASSERT_EQ(current.lessonRating.size(), 1u);
    EXPECT_FLOAT_EQ(current.lessonRating[0].value, 0.75f);
    EXPECT_EQ(current.GetTaskBestResult(1), 9);
    // The best value from the file's own list is also handed to the matching task result, so both
    // places must show 9.
    ASSERT_EQ(current.taskResults.size(), 1u);
    EXPECT_EQ(current.taskResults[0]->currentBestResult, 9);
    EXPECT_EQ(dynamic_cast<TaskChooseAnswersResult&>(*current.taskResults[0]).answersStr, u"God");
    // Recomputed from the lesson's records: task 1 (3 stars) done of five counted tasks.
    EXPECT_EQ(current.score, 3);
    // Reads the file again to show that the new level reached the disk and not just the object in
    // memory.
    const auto stored = JsonUtil::Parse(*Storage::ReadString(LessonResult::GetLessonFilePath(12)));
    EXPECT_EQ((*stored)["level"], 1);

    // Kept as it is when read for the score migration.
    WriteData(LessonResult::GetLessonFilePath(12), Fixture("results/lesson-12-level2.json"));
    // This reader returns its own object and leaves level 2 and the old score of 5 untouched. The
    // fixture had to be written again first, because the migration above replaced the file. A
    // lesson without a result gives null here and false from the other reader.
    const auto asStored = LessonResult::GetResultFromLocalByLesson(12);
    ASSERT_TRUE(asStored);
    EXPECT_FALSE(asStored->isMigrated);
    EXPECT_EQ(asStored->level, 2);
    EXPECT_EQ(asStored->score, 5);
    EXPECT_FALSE(LessonResult::GetResultFromLocalByLesson(404));
    EXPECT_FALSE(LessonResult::ReadFromLocalByLesson(404));
}

TEST_F(LessonResultTest, AFileWithoutLevelIsNotRecomputedAtReading)
{
    // Without a level there is nothing to compare with the current one, so the stored score 8
    // stays even though no task result supports it. Progress is divided by a thousand: 12345
    // becomes 12.345.
    LessonResult result(R"({"number": 12, "score": 8, "progress": 12345})", 12, 1, false);
    EXPECT_FALSE(result.isMigrated);
    EXPECT_EQ(result.score, 8);
    EXPECT_FLOAT_EQ(result.progress, 12.345f);
}

TEST_F(LessonResultTest, UnreadableFilesAndTaskResultsAreSkipped)
{
    // When the text cannot be parsed, the object remains usable with its starting values: no task
    // results, and -1 for progress and level, which tells "not known" from a real 0.
    LessonResult broken(Fixture("results/lesson-12-broken.json"), 12, 1, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unable to parse results JSON for lesson #12  "), 1);
    EXPECT_EQ(log.Containing("Incorrect JSON = ").size(), 1u);
    EXPECT_TRUE(broken.taskResults.empty());
    EXPECT_EQ(broken.progress, -1.0f);
    EXPECT_EQ(broken.level, -1);

    // One unusable task result must not cost the others. The unknown type is skipped with a
    // warning, the entry marked as an error is skipped without one, and the crossword result is
    // kept.
    LessonResult mixed(Fixture("results/lesson-12-mixed-types.json"), 12, 1, false);
    ASSERT_EQ(mixed.taskResults.size(), 1u); // error-typed and untyped skipped silently
    EXPECT_EQ(mixed.taskResults[0]->taskType, "crossword");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unable to update task <NoSuchType> result from JSON: “"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unable to update task <Error>"), 0);

    LessonResult unknown(R"({"number": 404, "score": 3})", 404, 1, false);
    EXPECT_EQ(unknown.score, 0); // a lesson that is not known: nothing else is read
    EXPECT_EQ(unknown.lessonNo, 404);
}

TEST_F(LessonResultTest, ResultsOfALessonInPlayButNotInTheCatalogueAreStillSaved)
{
    auto played = std::make_shared<Lesson>();
    played->number = 88;
    played->language = "en";
    // Lesson 88 is not in the catalogue, so the new result can find it just through the lesson in
    // play. It is then saved like any other.
    LessonInPlay::Set(played);

    LessonResult::CreateNewLessonResult(88, nullptr, nullptr, u"");
    EXPECT_EQ(LessonResult::currentLessonResult->lesson, played);
    EXPECT_TRUE(DataExists("/results/default/en/lesson-88.json"));

    // With no lesson in play, number 99 leads nowhere. Saving then writes no file and leaves one
    // warning, so no result appears on disk for a lesson that cannot be found.
    LessonInPlay::Set(nullptr);
    LessonResult orphan(99);
    orphan.SaveToLocal();
    EXPECT_FALSE(DataExists("/results/default/en/lesson-99.json"));
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "LessonResult: lesson #99 is unknown, its result is not saved."),
        1);
}

TEST_F(LessonResultTest, AllResultsOfALanguageAreTheExactlyNamedFiles)
{
    // Both numbers have to be known, so that a missing result for 12 can be blamed on the file
    // names and not on an unknown lesson.
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
        R"({"lessons": [{"number": 7, "url": "/7.json", "published": true},
                        {"number": 12, "url": "/lessons/json/12.json", "published": true}]})",
        true));
    const std::string folder = LessonResult::GetStoragePath();
    WriteData(folder + "/lesson-7.json", R"({"number": 7, "score": 2})");
    // Two near misses for lesson 12, with extra text after and before the proper name. If the name
    // were matched loosely, lesson 12 would turn up with score 9.
    WriteData(folder + "/lesson-12.json.bak", R"({"number": 12, "score": 9})");
    WriteData(folder + "/xlesson-12.json", R"({"number": 12, "score": 9})");
    WriteData(folder + "/scores.json", "{}");
    WriteData(folder + "/AssetsDownloadedList.bytes", "x");

    ASSERT_TRUE(LessonResult::ReadAllFromLocal());
    EXPECT_EQ(LessonResult::results.size(), 1u);
    ASSERT_TRUE(LessonResult::GetLessonResult(7));
    EXPECT_EQ(LessonResult::GetLessonResult(7)->score, 2);
    EXPECT_EQ(LessonResult::GetLessonResult(12), nullptr);
    EXPECT_TRUE(LessonResult::IsAtLeastOneResultFileExists("en"));
    EXPECT_FALSE(LessonResult::IsAtLeastOneResultFileExists("ru"));

    // The folder part is optional, but the file name must match from start to end. lesson-7xjson
    // shows that the dot is meant literally and does not stand for any character.
    const std::pair<const char*, std::optional<int>> names[] = {{"/results/default/en/lesson-7.json", 7},
                                                                {"lesson-7.json", 7},
                                                                {"/a/lesson-7.json.bak", std::nullopt},
                                                                {"/a/lesson-7xjson", std::nullopt},
                                                                {"/a/mylesson-7.json", std::nullopt}};
    for (const auto& [name, number] : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(LessonResult::LessonNumberOfFile(name), number);
    }

    // Removes more than the lesson results: the map in memory is emptied and scores.json goes too.
    LessonResult::RemoveAllFromLocal();
    EXPECT_TRUE(LessonResult::results.empty());
    EXPECT_FALSE(DataExists(folder + "/scores.json"));
    EXPECT_FALSE(DataExists(folder + "/lesson-7.json"));

    // With everything loaded from the web, local results are not read, even though a matching file
    // has just been written.
    Settings::SetLoadAllFromWeb(true);
    WriteData(folder + "/lesson-7.json", "{}");
    EXPECT_FALSE(LessonResult::ReadAllFromLocal());
}

TEST_F(LessonResultTest, ComputingWithLoadLessonReadsTheStoredDocument)
{
    LessonResult result(12);
    // The lesson is known, but its document has not been read. Without permission to load it the
    // call returns false early and leaves the level at -1.
    EXPECT_FALSE(result.UpdateScoreAndIsDone(false, false)); // no records: nothing changes
    EXPECT_EQ(result.level, -1);
    result.taskResults.push_back(Stored(1, Status::Done));
    // Loading is now allowed, so the stored document supplies the records. Task 1 gives 3 stars,
    // and the answer is still false because the other counted tasks are open. The records land in
    // the catalogue's own lesson object, where later calls find them.
    EXPECT_FALSE(result.UpdateScoreAndIsDone(true, false));
    EXPECT_EQ(result.score, 3);
    EXPECT_EQ(lesson->SomePropertiesOfTasks().size(), 6u);

    LessonResult missing;
    // For a number that leads to no lesson, asking to load changes nothing: the answer is false.
    missing.lessonNo = 404;
    EXPECT_FALSE(missing.UpdateScoreAndIsDone(true, false));
}

} // namespace
} // namespace pelluvia::test
