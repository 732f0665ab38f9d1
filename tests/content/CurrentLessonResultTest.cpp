/*
 * Takes the result of the lesson in play through its life: made, filled with task results, scored,
 * cleared of outdated entries, replayed and reported to analytics. Most calls are static functions
 * of LessonResult that work on the one currentLessonResult, so the fixture first prepares the
 * catalogue, the scene and the lesson in play, and makes the result last. Tests store through
 * AddTaskResult when they want its ordering and best values, and push straight into taskResults
 * when they need a state that storing would not give. Where the written file matters, it is read
 * back as JSON.
 */
#include "content/LessonResult.h"

#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskClassifyResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/TaskInputTextResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScript.h"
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

// A task screen that saves a slideshow result of its task, as the real screens do.
class SavingScript final : public TaskScript
{
public:
    // Not owned. The test sets it before anything saves, as SaveResult dereferences it.
    Task* task = nullptr;
    int saves = 0;

    void SaveResult() override
    {
        ++saves;
        auto saved = std::make_unique<TaskSlideshowResult>(task->taskId);
        saved->lesson = task->syLesson.lock();
        // The status is read at the time of saving, so a status the caller sets just before
        // SaveResult ends up in the stored result.
        saved->SetStatus(currStatus);
        LessonResult::AddTaskResult(task, std::move(saved), false);
    }
};

// Lesson 12 is in play in every test. Lesson 40 is only a catalogue entry until a test parses a
// fixture into it.
class CurrentLessonResultTest : public ContentTest
{
protected:
    void SetUp() override
    {
        // Must come first: it resets the app state, which would wipe anything set up before it.
        ContentTest::SetUp();
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
            R"({"lessons": [{"number": 12, "url": "/lessons/json/12.json", "published": true},
                            {"number": 40, "url": "/lessons/json/40.json", "published": true}]})",
            true));
        WriteData("/lessons/json/12.json", Fixture("lesson-core.json"));
        lesson = Lesson::GetLessonByNumber(12);
        ASSERT_TRUE(
            lesson->UpdateFromJson(Fixture("lesson-core.json"), Lesson::TaskParsing::FullTaskParsing));
        scene = &driver.world.CreateObject("LessonScene").AddComponent<LessonScene>();
        scene->lesson = lesson;
        PelluviaController::_LessonScene = scene;
        LessonInPlay::Set(lesson);
        // Comes last, when the catalogue holds lesson 12 and both the scene and the lesson in play
        // point at it. A test that moves to another lesson repeats these steps in the same order.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }

    Task* TaskOf(int id) const { return lesson->GetTaskById(id); }

    // Builds a result in code, which leaves its type empty, so it can stand for a task of whatever
    // type; a result read from JSON carries a type and has to match. `best` is the value of this
    // attempt, which storing compares with the best value kept so far.
    std::unique_ptr<TaskResult> Made(int id, Status status, int best = 0)
    {
        auto result = std::make_unique<TaskSlideshowResult>(id);
        result->lesson = lesson;
        result->SetStatus(status);
        result->currentBestResult = best;
        return result;
    }

    // Follows the pointer at each call, because tests replace the object behind it. Not to be used
    // after currentLessonResult has been reset.
    LessonResult& Current() { return *LessonResult::currentLessonResult; }

    // The ids in list order, so comparing them checks the order of the results as well as their
    // presence.
    std::vector<int> StoredIds()
    {
        std::vector<int> ids;
        for (const auto& result : Current().taskResults)
            ids.push_back(result->taskId);
        return ids;
    }

    std::shared_ptr<Lesson> lesson;
    LessonScene* scene = nullptr;
};

TEST_F(CurrentLessonResultTest, ANewResultIsPublishedAndWrittenAtOnce)
{
    EXPECT_TRUE(Current().published);
    // No task result has been stored at this point: making the lesson result is enough to write
    // the file.
    EXPECT_TRUE(DataExists("/results/default/en/lesson-12.json"));
    EXPECT_EQ(Current().lesson, lesson);
}

TEST_F(CurrentLessonResultTest, StoringKeepsTheBestValueAndTheLessonsTaskOrder)
{
    // Both tasks start with a best value of 9. Task 5 then brings 12, which replaces it, and task
    // 2 brings 7, which does not. The results are stored in the order 5, 2, 1 and must be listed
    // as 1, 2, 5.
    Current().bestResults = {{2, 9}, {5, 9}};
    LessonResult::AddTaskResult(TaskOf(5), Made(5, Status::Done, 12), false);
    LessonResult::AddTaskResult(TaskOf(2), Made(2, Status::Done, 7), false);
    LessonResult::AddTaskResult(TaskOf(1), Made(1, Status::Opened), false);
    EXPECT_EQ(Current().GetTaskBestResult(2), 9);
    EXPECT_EQ(Current().GetTaskBestResult(5), 12);
    EXPECT_EQ(Current().GetTaskBestResult(1), 0); // an entry of value 0: not written to the file
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Current().score, 4);

    // A result of a task no longer in the lesson is dropped by the next store.
    Current().taskResults.push_back(Made(404, Status::Done));
    LessonResult::AddTaskResult(TaskOf(6), Made(6, Status::Done), false);
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 2, 5, 6}));

    // Without a task, the number in the warning can only come from the result itself, here 3.
    LessonResult::AddTaskResult(nullptr, Made(3, Status::Done), false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "AddTaskResult --- Task with ID 3 not found."), 1);
}

TEST_F(CurrentLessonResultTest, AResultIsFoundOnlyForItsTasksType)
{
    // Read from JSON, so it has the type "crossword", which is not the type of task 1. The look-up
    // therefore treats it as absent, while the score is summed without comparing types.
    auto stale = std::make_unique<TaskCrosswordResult>();
    stale->UpdateFromJson(R"({"task_id": 1, "type": "crossword", "status": 2})");
    Current().taskResults.push_back(std::move(stale));
    EXPECT_EQ(LessonResult::GetTaskResult(TaskOf(1)), nullptr);
    Current().UpdateScoreAndIsDone(false, false);
    EXPECT_EQ(Current().score, 3); // still counts for the score

    LessonResult::AddTaskResult(TaskOf(1), Made(1, Status::Opened), false);
    ASSERT_TRUE(LessonResult::GetTaskResult(TaskOf(1))); // type still empty: found
    // Both overloads must give the very same object, not equal copies.
    EXPECT_EQ(LessonResult::GetTaskResult(1, lesson.get()), LessonResult::GetTaskResult(TaskOf(1)));
    EXPECT_EQ(LessonResult::GetTaskResult(404, lesson.get()), nullptr);
    EXPECT_EQ(LessonResult::GetTaskResult(nullptr), nullptr);
    // Exactly one: the look-up of the unknown id 404 above returns null without this warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GetTaskResult --- task = null !!!"), 1);
    EXPECT_FALSE(lesson->isThereViewedTask());
}

TEST_F(CurrentLessonResultTest, DeletingResultsClearsTheTaskAndItsGroupMembers)
{
    LessonResult::AddTaskResult(TaskOf(2), Made(2, Status::Done), false);
    // The flag belongs to the task and not to its result, so removing the result would not clear
    // it by itself.
    TaskOf(2)->isScoreAdded = true;
    LessonResult::DeleteTaskResult(TaskOf(2));
    EXPECT_TRUE(StoredIds().empty());
    EXPECT_FALSE(TaskOf(2)->isScoreAdded);

    // Moves the whole setting to lesson 40, whose fixture has grouped tasks: scene, lesson in play
    // and current result must all agree on the lesson before results are stored.
    auto rules = Lesson::GetLessonByNumber(40);
    ASSERT_TRUE(rules->UpdateFromJson(Fixture("lesson-rules.json"), Lesson::TaskParsing::FullTaskParsing));
    scene->lesson = rules;
    LessonInPlay::Set(rules);
    LessonResult::CreateNewLessonResult(40, nullptr, nullptr, u"");
    // Task 1 is stored last but is listed first afterwards, in the lesson's order. Deleting the
    // group of task 11 takes the results of 11 and 12 and leaves 1 and 10.
    for (const int id : {10, 11, 12, 1})
    {
        auto result = std::make_unique<TaskSlideshowResult>(id);
        result->lesson = rules;
        LessonResult::AddTaskResult(rules->GetTaskById(id), std::move(result), false);
    }
    LessonResult::DeleteTaskGroupResult(rules->GetTaskById(11));
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 10}));
}

TEST_F(CurrentLessonResultTest, ResultsOfAnOlderMajorTaskVersionAreDropped)
{
    // Puts a result read from stored text in the place of the one SetUp made.
    LessonResult::currentLessonResult =
        std::make_unique<LessonResult>(Fixture("results/lesson-12-old-version.json"), 12, -1, true);
    // Task 1 is at 1.0.0 (stored 0.9.0), task 2 at 2.1.3 (stored 1.4.0), task 6 has no version.
    LessonResult::CheckTasksVers(lesson.get());
    EXPECT_EQ(StoredIds(), std::vector<int>{6});
    EXPECT_TRUE(Current().published);

    // Only the major number decides: 2.0.9 against the task's 2.1.3 has the same 2 and stays. In
    // the first round 1.4.0 against 2.1.3 was dropped.
    auto kept = std::make_unique<TaskCrosswordResult>();
    kept->UpdateFromJson(R"({"task_id": 2, "type": "crossword", "task_version": "2.0.9"})");
    Current().taskResults.push_back(std::move(kept));
    // A result without a version is dropped when its task has one. The opposite case, task 6
    // without a version, is kept.
    auto unversioned = std::make_unique<TaskChooseAnswersResult>();
    unversioned->UpdateFromJson(R"({"task_id": 1, "type": "choose_answers"})");
    Current().taskResults.push_back(std::move(unversioned));
    LessonResult::CheckTasksVers(lesson.get());
    // Task 2 stays behind task 6, where it was pushed: the version check removes entries but does
    // not sort them.
    EXPECT_EQ(StoredIds(), (std::vector<int>{6, 2}));
}

TEST_F(CurrentLessonResultTest, ReplayingALessonKeepsBestValuesRatingsAndFeedback)
{
    auto& achievements = driver.world.CreateObject("Achievements").AddComponent<AchievementsHandler>();
    PelluviaController::achievementHandler = &achievements;
    PlayGamesScript::state.signedIn = true;
    // The games service knows the achievement by its own id, and that id is what appears in the
    // reported list.
    PlayGamesScript::state.achievementIds[PelluviaController::AchievementsIds::RepeatLesson] = "games-repeat";

    // These five tasks bring the progress to 100, and only a completed lesson counts as repeated
    // when its result is removed.
    for (const int id : {1, 2, 3, 5, 6})
        LessonResult::AddTaskResult(TaskOf(id), Made(id, Status::Done, 4), false);
    LessonResult::SetRating(LessonResult::Ratings::Graphics, 0.5f);
    LessonResult::SetFeedback(u"good");
    ASSERT_EQ(Current().progress, 100.0f);

    // With true, the task results go, while best values, ratings and feedback pass to the new
    // result. The call with false at the end of the test drops the best values too.
    LessonResult::RemoveLessonResult(true);
    EXPECT_TRUE(achievements.IsUnlocked(PelluviaController::AchievementsIds::RepeatLesson));
    EXPECT_EQ(PlayGamesScript::state.reported, std::vector<std::string>{"games-repeat"});
    EXPECT_TRUE(Current().taskResults.empty());
    EXPECT_EQ(Current().GetTaskBestResult(3), 4);
    EXPECT_FLOAT_EQ(LessonResult::GetRating(LessonResult::Ratings::Graphics).value, 0.5f);
    EXPECT_EQ(LessonResult::Feedback(), u"good");
    EXPECT_TRUE(scene->isCreateNewResult);
    // Read from the file to show that the new result was written, not just made in memory. With no
    // task results the key is left out altogether instead of holding an empty list.
    const Json stored = *JsonUtil::Parse(*Storage::ReadString(LessonResult::GetLessonFilePath(12)));
    EXPECT_FALSE(JsonUtil::Has(stored, "task_results"));
    EXPECT_EQ(stored["feedback"], "good");

    LessonResult::RemoveLessonResult(false);
    EXPECT_EQ(Current().GetTaskBestResult(3), 0);
}

TEST_F(CurrentLessonResultTest, ReplayingTellsTheLayersAboveBeforeTheResetAndAfterTheNewFile)
{
    // What each event sees: the progress of the current result and whether the file is there.
    std::vector<std::string> seen;
    // Evaluated inside each handler, so it records what a subscriber would find at the moment of
    // the event. The progress is cut to a whole number.
    const auto state = [this]
    {
        const LessonResult* current = LessonResult::currentLessonResult.get();
        return (current ? std::to_string(static_cast<int>(current->progress)) : std::string("none")) +
               (DataExists("/results/default/en/lesson-12.json") ? " file" : " no file");
    };
    engine::Object& listener = driver.world.CreateObject("Listener");
    LessonResult::completedLessonRepeated.Subscribe(listener, [&] { seen.push_back("repeated " + state()); });
    LessonResult::resultMadeAnew.Subscribe(listener, [&] { seen.push_back("anew " + state()); });

    // Nothing is done yet and the progress is 0, so the only event is the one for the new result.
    LessonResult::RemoveLessonResult(true);
    EXPECT_EQ(seen, std::vector<std::string>{"anew 0 file"}) << "an unfinished lesson is no repeat";

    seen.clear();
    for (const int id : {1, 2, 3, 5, 6})
        LessonResult::AddTaskResult(TaskOf(id), Made(id, Status::Done), false);
    LessonResult::RemoveLessonResult(true);
    // The first event still finds the finished result with its 100, so subscribers can read it
    // before it goes. The second finds progress 0 and the new file already written.
    EXPECT_EQ(seen, (std::vector<std::string>{"repeated 100 file", "anew 0 file"}));

    seen.clear();
    // Without a lesson in play the removal raises neither event.
    LessonInPlay::Set(nullptr);
    LessonResult::RemoveLessonResult(true);
    EXPECT_TRUE(seen.empty()) << "no lesson in play";
}

TEST_F(CurrentLessonResultTest, RatingsAndFeedbackAreOneEntryEachAndTrimmed)
{
    LessonResult::SetRating(LessonResult::Ratings::Difficulty, 1.7f);
    // The second value replaces the first of the same kind, so the list keeps one entry.
    LessonResult::SetRating(LessonResult::Ratings::Difficulty, 0.3f);
    EXPECT_EQ(Current().lessonRating.size(), 1u);
    EXPECT_FLOAT_EQ(LessonResult::GetRating(LessonResult::Ratings::Difficulty).value, 0.3f);
    LessonResult::SetRating(LessonResult::Ratings::Overall, 1.7f);
    // Values above 1 are cut to 1: 1.7 comes back as 1.0.
    EXPECT_FLOAT_EQ(LessonResult::GetRating(LessonResult::Ratings::Overall).value, 1.0f);
    // A kind that was never rated gives an entry with key 0 instead of an error.
    EXPECT_EQ(static_cast<int>(LessonResult::GetRating(LessonResult::Ratings::Interesting).key), 0);

    // Names are matched with their case, and a name that is not matched falls back to Overall, as
    // "graphics" and the empty string do.
    const std::pair<const char*, LessonResult::Ratings> names[] = {
        {"Graphics", LessonResult::Ratings::Graphics},
        {"Interesting", LessonResult::Ratings::Interesting},
        {"graphics", LessonResult::Ratings::Overall},
        {"", LessonResult::Ratings::Overall}};
    for (const auto& [name, rating] : names)
        EXPECT_EQ(LessonResult::GetRatingType(name), rating) << name;

    LessonResult::SetFeedback(u"Thank you \u00a0 \n");
    EXPECT_EQ(LessonResult::Feedback(), u"Thank you");
    // Without a current result the setter has no effect, and the getters return an empty text and
    // a rating with key 0.
    LessonResult::currentLessonResult.reset();
    LessonResult::SetFeedback(u"lost");
    EXPECT_EQ(LessonResult::Feedback(), u"");
    EXPECT_EQ(static_cast<int>(LessonResult::GetRating(LessonResult::Ratings::Overall).key), 0);
}

TEST_F(CurrentLessonResultTest, ProgressQueriesReadTheScoreRecordsAtTheCurrentLevel)
{
    const auto setProgress = [](int number, int progress, bool done)
    {
        // One record per difficulty level, with the level as index. SetUp chose level 1, so only
        // records[1] is filled and the others keep their defaults.
        std::vector<ScoreAndIsDone> records(5);
        records[static_cast<std::size_t>(Settings::LevelOfDifficulty())] = {done, 0, 0, 0, progress};
        Scores::currLangScores->SaveScoresAndIsDoneByLevel(number, records);
    };
    // 67 and 66 lie on either side of the limit: 67 counts as mostly done, 66 does not. The done
    // flag is enough by itself, as lesson 40 shows below with a progress of only 10.
    setProgress(12, 67, false);
    setProgress(40, 66, false);
    EXPECT_TRUE(LessonResult::IsDoneMost(12));
    EXPECT_FALSE(LessonResult::IsDoneMost(40));
    setProgress(40, 10, true);
    EXPECT_TRUE(LessonResult::IsDoneMost(40));
    // The mean of the two lessons: (67 + 10) / 2 = 38.5. An empty list gives 0, with no division
    // by its size.
    EXPECT_FLOAT_EQ(LessonResult::GetProgress(Lesson::catalogue.lessons), 38.5f);
    EXPECT_EQ(LessonResult::GetProgress(std::vector<std::shared_ptr<Lesson>>{}), 0.0f);

    // A lesson listed in a section and in the server setting counts once.
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
        R"({"tags": [{"name": "e", "title_key": "easter_title", "lesson_ids": [12]}],
            "lessons": [{"number": 12, "url": "/12.json", "published": true},
                        {"number": 40, "url": "/40.json", "published": true}]})",
        true));
    // The section lists 12 and the setting lists 12 and 40. Counting each once gives (67 + 10) / 2
    // = 38.5 again; counting 12 twice would give (67 + 67 + 10) / 3 = 48.
    Features::strings["sectionEasterLessons"] = "12,40";
    EXPECT_FLOAT_EQ(LessonResult::GetProgressForEasterLessons(), 38.5f);

    LessonResult::results[1] = std::make_unique<LessonResult>();
    LessonResult::results[1]->additionalScoreOnStart = -80;
    LessonResult::results[2] = std::make_unique<LessonResult>();
    LessonResult::results[2]->additionalScoreOnReplay = 50;
    // -80 and 50 add up to -30, but the total does not go below 0.
    EXPECT_EQ(LessonResult::GetAdditionalScoreOnStartAndOnReplay(), 0);
}

TEST_F(CurrentLessonResultTest, SavingTheRunningTaskMarksAllCorrectAnswersDone)
{
    auto& script = driver.world.CreateObject("Task").AddComponent<SavingScript>();
    script.task = TaskOf(6);
    // Only the flag is set here. Saving must turn it into the status Done before it calls
    // SaveResult, otherwise the file would hold the script's earlier status.
    script.isCorrectAllAnswers = true;
    lesson->SetCurrentTaskScript(&script);
    LessonResult::SaveTaskResultToLocal();
    EXPECT_EQ(script.saves, 1);
    EXPECT_EQ(script.currStatus, Status::Done);
    ASSERT_TRUE(LessonResult::GetTaskResult(TaskOf(6)));
    const Json stored = *JsonUtil::Parse(*Storage::ReadString(LessonResult::GetLessonFilePath(12)));
    // 2 is the stored number of Status::Done.
    EXPECT_EQ(stored["task_results"][0]["status"], 2);

    // With neither a scene nor a lesson in play there is no running task to save, so the count
    // stays at 1.
    PelluviaController::_LessonScene = nullptr;
    LessonInPlay::Set(nullptr);
    LessonResult::SaveTaskResultToLocal();
    EXPECT_EQ(script.saves, 1);
}

TEST_F(CurrentLessonResultTest, TheEndOfLessonReportSendsOneEventPerKnownAnswerKind)
{
    auto classify = std::make_unique<TaskClassifyResult>();
    classify->UpdateFromJson(R"({"task_id": 7, "type": "classify", "result": {"answers": ["a", "b"]}})");
    auto crowded = std::make_unique<TaskClassifyResult>();
    crowded->UpdateFromJson(
        R"({"task_id": 8, "type": "classify", "result": {"answers": ["1","2","3","4","5"]}})");
    auto typed = std::make_unique<TaskInputTextResult>();
    typed->UpdateFromJson(R"({"task_id": 9, "type": "input_text", "result": {"text": "hi"}})");
    auto chat = std::make_unique<TaskInputTextResult>();
    chat->UpdateFromJson(
        R"({"task_id": 10, "type": "input_text", "view_type": "chat", "result": {"text": "x"}})");
    auto restored = std::make_unique<TaskChooseAnswersResult>();
    restored->UpdateFromJson(R"({"task_id": 1, "type": "choose_answers", "result": {"answer_ids": [2]}})");
    // Pushed in the order in which the events are expected. The classify result with five answers
    // and the input text with the view type "chat" send no event, so five results give three
    // events.
    Current().taskResults.push_back(std::move(classify));
    Current().taskResults.push_back(std::move(crowded));
    Current().taskResults.push_back(std::move(typed));
    Current().taskResults.push_back(std::move(chat));
    Current().taskResults.push_back(std::move(restored));

    LessonResult::ReportResultsToAnalytics(lesson.get());
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"classifyResults", "inputTextResults", "chooseAnyAnswerResults"}));
    const auto& events = AnalyticsClient::Instance().Events();
    // Answers are numbered from 0, so "answer1" is the second one, "b".
    EXPECT_EQ(EventProperty(events[0], "answer1"), "b");
    EXPECT_EQ(EventProperty(events[0], "lessonID"), "12");
    EXPECT_EQ(EventProperty(events[1], "answer"), "hi");
    EXPECT_EQ(EventProperty(events[2], "answerId"), "-1"); // no answer positions after reading a file
    EXPECT_EQ(EventProperty(events[2], "answer"), "no answer");

    // With answer positions, the answer's own text.
    AnalyticsClient::Instance().ResetForTests();
    Current().taskResults.clear();
    // Here the id 2 comes with its position 1 in the task's list of answers, and the position is
    // what leads to the text "Noah". The restored result above had the id alone.
    auto chosen = std::make_unique<TaskChooseAnswersResult>(1, std::vector<std::int32_t>{2});
    chosen->answerInxs = std::vector<std::int32_t>{1};
    Current().taskResults.push_back(std::move(chosen));
    LessonResult::ReportResultsToAnalytics(lesson.get());
    ASSERT_EQ(EventNames().size(), 1u);
    EXPECT_EQ(EventProperty(AnalyticsClient::Instance().Events()[0], "answer"), "Noah");
}

// A plain result (stored for a task left before its screen saved its own) has none of the
// answers of its type: the report is warned about and stops there.
TEST_F(CurrentLessonResultTest, TheReportStopsAtAResultWithoutTheAnswersOfItsType)
{
    for (const char* type : {"classify", "input_text", "choose_answers"})
    {
        SCOPED_TRACE(type);
        // Events and log are cleared for each type, because the checks below expect exactly one
        // event and one warning per round.
        AnalyticsClient::Instance().ResetForTests();
        log.Clear();
        Current().taskResults.clear();
        auto typed = std::make_unique<TaskInputTextResult>();
        typed->UpdateFromJson(R"({"task_id": 9, "type": "input_text", "result": {"text": "hi"}})");
        // The base class with a type name only: the name says which answers to expect, but the
        // object is not of the class that holds them.
        auto plain = std::make_unique<TaskResult>();
        plain->UpdateFromJson(std::string(R"({"task_id": 1, "type": ")") + type + "\"}");
        auto later = std::make_unique<TaskClassifyResult>();
        later->UpdateFromJson(R"({"task_id": 7, "type": "classify", "result": {"answers": ["a"]}})");
        // The plain result stands between two that could be reported. Only the event of the first
        // arrives, which shows that the report ends there and does not skip ahead to task 7.
        Current().taskResults.push_back(std::move(typed));
        Current().taskResults.push_back(std::move(plain));
        Current().taskResults.push_back(std::move(later));

        LessonResult::ReportResultsToAnalytics(lesson.get());
        EXPECT_EQ(EventNames(), std::vector<std::string>{"inputTextResults"});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                            "Unable ReportResultsToAnalytics  the result of task #1 is not a " +
                                std::string(type) + " result."),
                  1);
    }
}

// Every completed replay is told to the games service while signed in, also once the
// achievement is unlocked here.
TEST_F(CurrentLessonResultTest, EveryCompletedReplayIsReportedToTheGamesServiceWhileSignedIn)
{
    auto& achievements = driver.world.CreateObject("Achievements").AddComponent<AchievementsHandler>();
    PelluviaController::achievementHandler = &achievements;
    PlayGamesScript::state.achievementIds[PelluviaController::AchievementsIds::RepeatLesson] = "games-repeat";
    // Each replay empties the task results, so the lesson has to be completed again before the
    // next one counts. A failed ASSERT leaves only this lambda, not the whole test.
    const auto completeAndReplay = [this]
    {
        for (const int id : {1, 2, 3, 5, 6})
            LessonResult::AddTaskResult(TaskOf(id), Made(id, Status::Done), false);
        ASSERT_EQ(Current().progress, 100.0f);
        LessonResult::RemoveLessonResult(true);
    };

    PlayGamesScript::state.signedIn = true;
    // The first replay unlocks the achievement. The second finds it unlocked and must still add
    // its own entry to the reported list.
    completeAndReplay();
    completeAndReplay();
    EXPECT_TRUE(achievements.IsUnlocked(PelluviaController::AchievementsIds::RepeatLesson));
    EXPECT_EQ(PlayGamesScript::state.reported, (std::vector<std::string>{"games-repeat", "games-repeat"}));

    PlayGamesScript::state.signedIn = false;
    completeAndReplay();
    // The third replay, made while signed out, adds nothing to the two entries.
    EXPECT_EQ(PlayGamesScript::state.reported.size(), 2u);
}

} // namespace
} // namespace pelluvia::test
