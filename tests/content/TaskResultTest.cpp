/*
 * Checks how task results of many kinds turn into JSON text and back through ToJson and
 * UpdateFromJson. A result finds its task by looking up its own taskId in the lesson attached to
 * it, so the tests mostly attach a one-task lesson first. With the task found, the common keys
 * follow the result and that task; without it, the JSON read earlier is the base of what is
 * written. Later tests cover lenient number reading, setters that refuse to act without a task,
 * and records that replace one another by id.
 */
#include "content/TaskResult.h"

#include "content/FlCharData.h"
#include "content/TaskBubbleResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/TaskVideoResult.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskClassifyResult.h"
#include "content/TaskColorizeImageResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/TaskFillBlanksResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/TaskFirstLetterResult.h"
#include "content/TaskImageResult.h"
#include "content/TaskInputTextResult.h"
#include "content/TaskMapResult.h"
#include "content/TaskMarkWordsResult.h"
#include "content/TaskMatchResult.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "content/TaskResultFactory.h"
#include "content/TaskSortResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/Task.h"
#include "tests/content/ContentTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelluvia::test
{
namespace
{

using engine::Json;
using engine::JsonUtil;

// Adds lesson and JSON helpers to the ContentTest fixture, which supplies the Fixture loader and
// the log that tests search for messages.
class TaskResultTest : public ContentTest
{
protected:
    // A lesson holding one task model of that id and type (and version).
    std::shared_ptr<Lesson> LessonWithTask(int taskId, std::string type,
                                           std::optional<LessonVersion> version = {})
    {
        auto lesson = std::make_shared<Lesson>();
        lesson->number = 12;
        // The task list is optional, so it has to be created before the push_back further down can
        // reach it.
        lesson->tasks.emplace();
        auto task = std::make_unique<Task>();
        task->taskId = taskId;
        task->type = std::move(type);
        // Comes back as "view_type":"v" in the common keys, so changing it breaks the exact text
        // expected in TheCommonKeysFollowTheTask.
        task->viewStr = "v";
        task->version = version;
        lesson->tasks->push_back(std::move(task));
        return lesson;
    }

    // Gives just the "result" part, leaving the common keys out of a comparison. The text must be
    // valid JSON, as the parsed value is dereferenced unchecked.
    static Json Result(const std::string& text) { return (*JsonUtil::Parse(text))["result"]; }
};

// One row of the round trip table: a type name, a way to fill the created object, and what it
// should write.
struct RoundTripCase
{
    // Used twice per row, to create the result through the factory and to name the task in its
    // lesson.
    const char* type;
    // Receives the base class and casts by reference, so if the factory creates the wrong class
    // for a type, the cast throws std::bad_cast and the test fails.
    std::function<void(TaskResult&)> fill;
    const char* result; // the expected "result" object
};

// Runs each row through create, fill, write, read into a second object and write again.
TEST_F(TaskResultTest, EveryResultClassWritesItsKeysAndReadsThemBack)
{
    const RoundTripCase cases[] = {
        {"animated_story",
         [](TaskResult& r)
         {
             auto& s = dynamic_cast<TaskAnimatedStoryResult&>(r);
             s.selections = u"1;2";
             s.textByLettersRes = std::vector<std::u16string>{u"ab"};
         },
         R"({"selections":"1;2","resultStrs":["ab"]})"},
        {"map", [](TaskResult&) {}, R"({"selections":null,"resultStrs":[]})"},
        {"bubble", [](TaskResult&) {}, R"({})"},
        {"chat", [](TaskResult&) {}, R"({})"},
        {"mini_game", [](TaskResult&) {}, R"({})"},
        {"slideshow", [](TaskResult&) {}, R"({})"},
        {"texts_map", [](TaskResult&) {}, R"({})"},
        {"video", [](TaskResult&) {}, R"({})"},
        {"choose_answers",
         [](TaskResult& r)
         {
             auto& c = dynamic_cast<TaskChooseAnswersResult&>(r);
             c.answerIds = std::vector<std::int32_t>{3, 1};
             // 1.5 has an exact binary form, as does the 0.25 used for scrollPos below, so a float
             // compares equal to the number parsed from the expected text.
             c.playTime = 1.5f;
             c.playAudioPath = "/a/b.ogg";
             c.answersStr = u"x|y";
             // Set on purpose although the expected object has no key for it: this field is not
             // written.
             c.answerInxs = std::vector<std::int32_t>{0};
         },
         R"({"answer_ids":[3,1],"play_time":1.5,"play_audio_path":"/a/b.ogg","answers_str":"x|y"})"},
        {"classify",
         [](TaskResult& r) {
             dynamic_cast<TaskClassifyResult&>(r).answers = {u"g1", u"g2"};
         },
         R"({"answers":["g1","g2"]})"},
        {"sort",
         [](TaskResult& r) {
             dynamic_cast<TaskSortResult&>(r).answers = {2, 1};
         },
         R"({"answers":[2,1]})"},
        {"colorize_image",
         [](TaskResult& r)
         {
             auto& c = dynamic_cast<TaskColorizeImageResult&>(r);
             // The arguments are id, colors, svg, png and the painted flag. The missing svg leaves
             // no key under "formats", and the flag does not appear in the JSON either.
             c.AddImageData(4, "red", std::nullopt, "iVBO", true);
             c.paintColors = "#FF0000FF";
         },
         R"({"images":[{"id":4,"formats":{"colors":"red","png":"iVBO"}}],"paints":"#FF0000FF"})"},
        {"crossword", [](TaskResult& r) { dynamic_cast<TaskCrosswordResult&>(r).AddWord(1, u"SUN"); },
         R"({"words":[{"id":1,"word":"SUN"}]})"},
        {"fill_blanks",
         [](TaskResult& r)
         {
             auto& f = dynamic_cast<TaskFillBlanksResult&>(r);
             f.fills = {u"a", u""};
             f.rewards = {1, 0};
             f.scrollPos = 0.25f;
         },
         R"({"fills":["a",""],"rewards":[1,0],"scroll_pos":0.25})"},
        {"find_words", [](TaskResult&) {}, R"({"selections":null})"},
        {"first_letter", [](TaskResult& r) { dynamic_cast<TaskFirstLetterResult&>(r).words = {u"a_"}; },
         R"({"words":["a_"]})"},
        {"image", [](TaskResult& r) { dynamic_cast<TaskImageResult&>(r).text = u"pic"; },
         R"({"text":"pic"})"},
        {"input_text", [](TaskResult& r) { dynamic_cast<TaskInputTextResult&>(r).text = u"Привет"; },
         R"({"text":"Привет"})"},
        {"mark_words",
         [](TaskResult& r)
         {
             auto& m = dynamic_cast<TaskMarkWordsResult&>(r);
             m.selCount = 1;
             m.selects = {true, false};
             m.selectsColors = {"red", ""};
         },
         R"({"sel_count":1,"selects":[true,false],"selectsColors":["red",""]})"},
        {"match", [](TaskResult& r) { dynamic_cast<TaskMatchResult&>(r).AddMatch(1, u"a", 2, u"b"); },
         R"({"matches":[{"part1_id":1,"part1_name":"a","part2_id":2,"part2_name":"b"}]})"},
        {"memorize_key_verse",
         [](TaskResult& r)
         {
             auto& m = dynamic_cast<TaskMemorizeKeyVerseResult&>(r);
             m.text = u"For God";
             m.selected = u"Fo";
             m.additionalPoints = 3;
         },
         R"({"text":"For God","selected":"Fo","additional_points":3})"},
        {"unjumble",
         [](TaskResult& r)
         {
             auto& u = dynamic_cast<TaskUnjumbleResult&>(r);
             u.verse = u"a b";
             u.words = {u"a", u"b"};
         },
         R"({"str_verse":"a b","task_view":0,"words":["a","b"]})"},
    };
    // Ties the table to the factory: registering a new type without adding a row here makes the
    // counts differ.
    EXPECT_EQ(TaskResultFactory::Types().size(), std::size(cases));
    for (const RoundTripCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto result = TaskResultFactory::Create(c.type);
        ASSERT_TRUE(result);
        result->taskId = 5;
        // The task id must equal the result's taskId of 5, or the lookup fails and the common keys
        // are not written from the task.
        result->lesson = LessonWithTask(5, c.type);
        c.fill(*result);
        const std::string written = result->ToJson();
        // Both sides are parsed values, so spacing in the expected text does not matter.
        EXPECT_EQ(Result(written), *JsonUtil::Parse(c.result));

        auto read = TaskResultFactory::Create(c.type);
        ASSERT_TRUE(read->UpdateFromJson(written));
        // Attached before the second write so that both texts are produced with the task found.
        // Otherwise ToJson would start from the text just read, and a common key that was not read
        // properly could go unnoticed.
        read->lesson = result->lesson;
        EXPECT_EQ(read->ToJson(), written);
    }
    EXPECT_FALSE(TaskResultFactory::Create("error"));
    EXPECT_FALSE(TaskResultFactory::Create("key_phrase"));
}

TEST_F(TaskResultTest, TheCommonKeysFollowTheTask)
{
    TaskCrosswordResult result(5);
    // Must come before the setters, which leave the result unchanged when its task is not in a
    // lesson.
    result.lesson = LessonWithTask(5, "crossword", LessonVersion(2, 1, 3));
    result.SetStatus(TaskResult::Status::Done);
    result.SetAScore(4);
    result.selectedAnswCount = 2;
    result.selectedThumbStarsCount = 1;
    const Json doc = *JsonUtil::Parse(result.ToJson());
    // Comparing dumped text also fixes the order of the keys. Status Done is written as 2, and
    // version (2, 1, 3) as "2.1.3".
    EXPECT_EQ(
        JsonUtil::Dump(doc),
        R"({"task_id":5,"type":"crossword","view_type":"v","status":2,"a_score":4,"result":{"words":[]},)"
        R"("sel_answer":2,"sel_tn_answer":1,"correct_answer":2,"task_version":"2.1.3"})");
    EXPECT_TRUE(result.IsDone());

    result.taskJsonHash = "ABC";
    // The same task without a version: "task_version" disappears instead of being written as null,
    // while the hash, absent from the first text, is now written because it is set.
    result.lesson = LessonWithTask(5, "crossword");
    const Json noVersion = *JsonUtil::Parse(result.ToJson());
    EXPECT_FALSE(JsonUtil::Has(noVersion, "task_version"));
    EXPECT_EQ(noVersion["task_json_hash"], "ABC");
}

TEST_F(TaskResultTest, WithoutItsTaskAResultIsWrittenBackAsItWasRead)
{
    // Relies on element 3 of the fixture being a crossword result for task 2 with the word SUN
    // under id 1, plus the keys "extra" and "future_key", which the class does not know.
    const Json fixture = *JsonUtil::Parse(Fixture("results/lesson-12-mixed-types.json"));
    const std::string element = JsonUtil::Dump(fixture["task_results"][3]);
    TaskCrosswordResult result;
    ASSERT_TRUE(result.UpdateFromJson(element));
    ASSERT_TRUE(result.GetWord(1));
    EXPECT_EQ(result.GetWord(1)->word, u"SUN");
    // Id 1 is already present, so the word is replaced and the count stays at 1.
    result.AddWord(1, u"SUM");
    EXPECT_EQ(result.Count(), 1);

    // No lesson is attached, so unknown keys survive at both levels, and the failed lookup is
    // logged once.
    const Json written = *JsonUtil::Parse(result.ToJson());
    EXPECT_EQ(written["extra"], Json({{"a", 1}}));
    EXPECT_EQ(written["result"]["future_key"], "kept");
    EXPECT_EQ(written["result"]["words"][0]["word"], "SUM"); // its own keys set again from its fields
    EXPECT_EQ(log.Containing("No task #2 found.").size(), 1u);

    // Nothing was read and there is no task, so there is nothing to hand back: even taskId 3 is
    // not written. A class with keys of its own still adds an empty "result".
    TaskBubbleResult fresh(3);
    EXPECT_EQ(fresh.ToJson(), "{}");
    TaskClassifyResult keyed(3);
    EXPECT_EQ(keyed.ToJson(), R"({"result":{}})");
}

TEST_F(TaskResultTest, ReadingTakesOnlyKeysOfTheRightType)
{
    // Numbers are cut to their whole part, so 1.9 becomes 1, FullyViewed. A string is not
    // converted, and the status keeps its initial Opened.
    const std::pair<const char*, TaskResult::Status> cases[] = {
        {R"({"status": 2.0})", TaskResult::Status::Done},
        {R"({"status": 1.9})", TaskResult::Status::FullyViewed},
        {R"({"status": "2"})", TaskResult::Status::Opened},
    };
    for (const auto& [text, status] : cases)
    {
        SCOPED_TRACE(text);
        TaskVideoResult result;
        ASSERT_TRUE(result.UpdateFromJson(text));
        EXPECT_EQ(result.status(), status);
    }
    TaskVideoResult result;
    // Reading fails for valid JSON that is not an object and for broken text. A wrong type under a
    // single key, as in the next read, does not make it fail.
    EXPECT_FALSE(result.UpdateFromJson("[1, 2]"));
    EXPECT_FALSE(result.UpdateFromJson("{"));
    // Each value is handled on its own: 4.7 becomes 4, the number given for "type" and the string
    // given for "a_score" are ignored, and the unreadable part of "1.x" counts as 0, giving 1.0.0.
    ASSERT_TRUE(
        result.UpdateFromJson(R"({"task_id": 4.7, "type": 3, "task_version": "1.x", "a_score": "5"})"));
    EXPECT_EQ(result.taskId, 4);
    EXPECT_EQ(result.taskType, "");
    EXPECT_EQ(result.a_score(), 0);
    ASSERT_TRUE(result.taskVersion);
    EXPECT_EQ(result.taskVersion->ToString(), "1.0.0");
}

TEST_F(TaskResultTest, SettersNeedTheTaskInTheLesson)
{
    TaskSlideshowResult result(5);
    // With no lesson the call changes nothing and logs a message that names the field and the task
    // id.
    result.SetStatus(TaskResult::Status::Done);
    EXPECT_EQ(result.status(), TaskResult::Status::Opened);
    EXPECT_EQ(log.Containing("status Task with ID 5 not found.").size(), 1u);
    result.lesson = LessonWithTask(5, "slideshow");
    // The same setter works once the task can be found. FullyViewed does not count as done.
    result.SetStatus(TaskResult::Status::FullyViewed);
    EXPECT_EQ(result.status(), TaskResult::Status::FullyViewed);
    EXPECT_FALSE(result.IsDone());
}

TEST_F(TaskResultTest, MatchesColouringAndWordRecordsReplaceTheirOwnEntries)
{
    TaskMatchResult match;
    match.AddMatch(1, u"a", 2, u"b");
    match.AddMatch(3, u"c", 4, u"d");
    // A part belongs to at most one pair. Joining 1 with 4 removes both 1-2 and 3-4, which leaves
    // the single pair 1-4, and part 3 then reports -1 for no partner.
    match.AddMatch(1, u"a", 4, u"d");
    ASSERT_EQ(match.matches.size(), 1u);
    EXPECT_EQ(match.CheckForPart1(1), 4);
    EXPECT_EQ(match.CheckForPart2(4), 1);
    EXPECT_EQ(match.CheckForPart1(3), -1);

    TaskColorizeImageResult colours;
    colours.AddImageData(1, "c", "<svg/>", std::nullopt, false);
    // A second call with the same id merges into the first entry: formats passed as nullopt keep
    // their old value, so the svg stays, while the png and the painted flag are updated.
    colours.AddImageData(1, std::nullopt, std::nullopt, "png", true);
    ASSERT_EQ(colours.colorizedImageData.size(), 1u);
    EXPECT_EQ(colours.GetImageData(1)->svg, "<svg/>");
    EXPECT_EQ(colours.GetImageData(1)->base64EncodedPng, "png");
    EXPECT_TRUE(colours.GetImageData(1)->isPainted);
    // An entry points back to the result that holds it.
    EXPECT_EQ(colours.GetImageData(1)->result, &colours);
    EXPECT_EQ(colours.GetImageData(2), nullptr);

    // This constructor takes a whole task result, with the common keys outside and the matches
    // under "result".
    const TaskMatchResult parsed(
        R"({"task_id": 2, "result": {"matches": [{"part1_id": 5, "part2_id": 6}]}})");
    EXPECT_EQ(parsed.taskId, 2);
    EXPECT_EQ(parsed.CheckForPart1(5), 6);

    FlCharData letter(R"({"char_id": 3.9, "letter_id": 12})");
    EXPECT_EQ(letter.charId, 3);
    EXPECT_EQ(letter.ToJson(), R"({"char_id":3,"letter_id":12})");
}

TEST_F(TaskResultTest, UnjumbleWordGroupsAreOneTextInTheTrafficView)
{
    TaskUnjumbleResult traffic(5, TaskUnjumbleResult::trafficView);
    traffic.lesson = LessonWithTask(5, "unjumble");
    // The third group stays empty to show what becomes of it in the text.
    traffic.wordGroups.resize(3);
    traffic.wordGroups[0].wordsResult = {u"a", u"b"};
    traffic.wordGroups[1].wordsResult = {u"c"};
    const std::string written = traffic.ToJson();
    // A word is followed by a space and a group by a bar: "a b " and "|", "c " and "|", then
    // nothing and "|", which gives "a b |c ||".
    EXPECT_EQ(Result(written), *JsonUtil::Parse(R"({"task_view":3,"word_groups":"a b |c ||"})"));

    TaskUnjumbleResult read;
    ASSERT_TRUE(read.UpdateFromJson(written));
    ASSERT_EQ(read.wordGroups.size(), 2u); // the empty group is gone
    EXPECT_EQ(read.wordGroups[0].wordsResult, (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(read.wordGroups[1].wordsResult, std::vector<std::u16string>{u"c"});

    // In view 1 with nothing filled in, just the view number is written, without "word_groups".
    TaskUnjumbleResult words(5, 1);
    words.lesson = traffic.lesson;
    EXPECT_EQ(Result(words.ToJson()), *JsonUtil::Parse(R"({"task_view":1})"));
    // A null under "word_groups" is accepted and means no groups.
    TaskUnjumbleResult nullGroups;
    ASSERT_TRUE(nullGroups.UpdateFromJson(R"({"result": {"word_groups": null}})"));
    EXPECT_TRUE(nullGroups.wordGroups.empty());
}

TEST_F(TaskResultTest, StoryAndMapResultsReadEachOther)
{
    // An unfilled story writes an empty object, whereas an unfilled map in the round trip table
    // writes a null "selections" and an empty "resultStrs".
    TaskAnimatedStoryResult empty(5);
    empty.lesson = LessonWithTask(5, "animated_story");
    EXPECT_EQ(Result(empty.ToJson()), Json::object());

    TaskMapResult map(5);
    map.selections = u"m";
    map.textByLettersRes = std::vector<std::u16string>{u"t"};
    map.lesson = LessonWithTask(5, "map");
    TaskAnimatedStoryResult story;
    // Both classes use the keys "selections" and "resultStrs", and a "type" naming the other class
    // does not stop the read.
    ASSERT_TRUE(story.UpdateFromJson(map.ToJson()));
    EXPECT_EQ(story.selections, u"m");
    EXPECT_EQ(story.textByLettersRes, std::vector<std::u16string>{u"t"});

    TaskMapResult back;
    // The story has no lesson here, so its text is based on what it read from the map, and the
    // selections still come through.
    ASSERT_TRUE(back.UpdateFromJson(story.ToJson()));
    EXPECT_EQ(back.selections, u"m");
}

TEST_F(TaskResultTest, ChooseAnswersReadsNothingOfAResultWithoutTaskId)
{
    TaskChooseAnswersResult result;
    // The common keys are read as usual, but a task_id of 0 makes the class skip its "result"
    // object, so answerIds stays unset.
    ASSERT_TRUE(result.UpdateFromJson(R"({"task_id": 0, "a_score": 2, "result": {"answer_ids": [1]}})"));
    EXPECT_EQ(result.a_score(), 2);
    EXPECT_FALSE(result.answerIds);
    // With a non-zero id the same object reads its answers. 1.7 is cut to 1, and "x" becomes 0
    // instead of being dropped, so the list keeps its length.
    ASSERT_TRUE(result.UpdateFromJson(R"({"task_id": 3, "result": {"answer_ids": [1.7, "x"]}})"));
    EXPECT_EQ(result.answerIds, (std::vector<std::int32_t>{1, 0}));
    EXPECT_FALSE(result.answerInxs);
    EXPECT_FALSE(result.playAudioPath);

    // Unlike the TaskMatchResult constructor above, this one expects the inner "result" object
    // itself, so a task_id inside it is ignored and taskId stays 0.
    const TaskChooseAnswersResult ids(R"({"answer_ids": [4, 5], "task_id": 9})");
    EXPECT_EQ(ids.answerIds, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(ids.taskId, 0);
}

} // namespace
} // namespace pelluvia::test
