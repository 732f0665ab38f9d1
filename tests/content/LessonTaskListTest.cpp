/*
 * Checks how the tasks of a lesson's JSON become property records and task models. The reader's
 * static helpers are called directly with small JSON pieces for levels, version windows and system
 * scenes, while the other tests send a whole lesson through UpdateFromJson. Partial parsing fills
 * the records and creates no models; full parsing gives both, and several tests compare the two.
 * Parsing reads shared state (Settings, Features and the lesson catalogue), so a test sets these
 * up before it reads a lesson.
 */
#include "content/LessonTaskListReader.h"

#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskError.h"
#include "tests/content/ContentTest.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using Depth = Lesson::TaskParsing;
using Reader = LessonTaskListReader;
using SystemLesson = Lesson::SystemLesson;

class LessonTaskListTest : public ContentTest
{
protected:
    // Reads the common fixture as lesson 40. EXPECT_TRUE is used because the ASSERT macros return
    // without a value and so cannot stand in a function that returns one; after a failed read the
    // test therefore goes on with the lesson as it is.
    std::shared_ptr<Lesson> ReadRules(Depth depth)
    {
        auto lesson = std::make_shared<Lesson>();
        lesson->number = 40;
        lesson->language = "en";
        EXPECT_TRUE(lesson->UpdateFromJson(Fixture("lesson-rules.json"), depth));
        return lesson;
    }

    // Finds a record by task id, not by position. The reference points into the lesson's own
    // records, so the lesson must outlive it and must not be read again while it is in use.
    static const Lesson::SomeTaskProperties& Record(const Lesson& lesson, int taskId)
    {
        for (const auto& record : lesson.SomePropertiesOfTasks())
            if (record.taskId == taskId) return record;
        // An unknown id fails the test but still yields a default record, so the remaining
        // expectations can run without a null check. It is static because a reference to it is
        // returned.
        static const Lesson::SomeTaskProperties none;
        ADD_FAILURE() << "no record of task " << taskId;
        return none;
    }
};

// Parses any JSON literal of these tests, be it a task list, a tags array or a single task. The
// result is dereferenced at once, so the literal must be valid JSON.
engine::Json Tasks(std::string_view json)
{
    return *engine::JsonUtil::Parse(json);
}

TEST_F(LessonTaskListTest, TheLevelRangeComesFromTheTasksTags)
{
    struct Case
    {
        const char* tasks;
        int childLevel;
        int lowest, highest, used;
    };
    // The level used is the child's level held within the range: with levels 1 to 2, child 0 gets
    // 1 and child 3 gets 2. In the last case neither "level-1-opt" nor "level-9" widens the range,
    // so it stays 3 to 3 and child 0 gets 3.
    const Case cases[] = {
        {R"([{"tags": ["all"]}, {}])", 2, 0, 77, 2}, // no level tag: the child's level
        {R"([{"tags": ["level-1"]}, {"tags": ["level-2"]}])", 0, 1, 2, 1},
        {R"([{"tags": ["level-1"]}, {"tags": ["level-2"]}])", 3, 1, 2, 2},
        {R"([{"tags": ["level-1-opt", "level-9"]}, {"tags": ["level-3"]}])", 0, 3, 3,
         3}, // only "level-k" counts
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tasks);
        const Reader::LevelRange range = Reader::FindLevelRange(Tasks(c.tasks), 4);
        EXPECT_EQ(range.lowest, c.lowest);
        EXPECT_EQ(range.highest, c.highest);
        EXPECT_EQ(Reader::LevelUsed(range, c.childLevel), c.used);
    }
}

TEST_F(LessonTaskListTest, TaskLevelsNameTheLevelsATaskCountsFor)
{
    struct Case
    {
        const char* tags; // nullptr: no tags array
        int highest;
        const char* levels;
    };
    // Each level is written with a semicolon after it, and repeats are kept. Unlike in the range
    // search, "level-1-opt" counts here, which gives the second 1, and so does a bare "3". With
    // 77, the highest level of a lesson without level tags, "3" gains no further levels.
    const Case cases[] = {
        {R"(["level-2"])", 2, "2;3;"}, // the highest level also stands for the levels above it
        {R"(["level-1", "level-1-opt"])", 2, "1;1;"},
        {R"(["level-", "all", "level-dev", ""])", 2, ""},
        {R"(["3"])", 77, "3;"},
        {nullptr, 2, "0;1;2;3;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tags ? c.tags : "none");
        const engine::Json tags = c.tags ? Tasks(c.tags) : engine::Json();
        // A missing tags array and an array without levels differ: null gives every level from 0
        // to 3, while tags that name no level give an empty string.
        EXPECT_EQ(Reader::TaskLevels(c.tags ? &tags : nullptr, c.highest, 4, 4), c.levels);
    }
}

TEST_F(LessonTaskListTest, TheAppVersionWindowReadsTwoToFourNumbers)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({})", true},
        {R"({"max_app_version": "7"})", false}, // unreadable maximum never holds
        {R"({"min_app_version": "7"})", true},  // unreadable minimum always holds
        {R"({"min_app_version": 99})", true},
        {R"({"min_app_version": "2.0.300"})", true},
        {R"({"min_app_version": "2.0.301"})", false},
        {R"({"min_app_version": "2.0"})", true},
        {R"({"max_app_version": "2.0"})", false}, // 2.0.300 is above 2.0 (missing parts rank below 0)
        {R"({"max_app_version": "2.0.300.0"})", true},
        {R"({"max_app_version": ""})", true},
        {R"({"max_app_version": "1.2.3.4.5"})", false},
    };
    for (const auto& [task, inWindow] : cases)
    {
        SCOPED_TRACE(task);
        EXPECT_EQ(Reader::IsInAppVersionWindow(Tasks(task), "2.0.300"), inWindow);
    }
}

TEST_F(LessonTaskListTest, SystemScenesAreFoundByKindAndNumber)
{
    // The number is what follows the scene's name and is 0 when it is absent or not numeric, as in
    // "music_scene_" and "video_scene_x". The name has to stand at the start: "my_share_scene"
    // finds nothing, though it ends in a scene's name.
    const std::tuple<const char*, SystemLesson, int> cases[] = {
        {"encourage_scene", SystemLesson::EncourageScene, 0},
        {"story_scene_2", SystemLesson::StoryScene, 2},
        {"music_scene_12", SystemLesson::MusicScene, 12},
        {"music_default", SystemLesson::MusicScene, 0},
        {"video_scene_x", SystemLesson::VideoScene, 0},
        {"music_scene_", SystemLesson::MusicScene, 0},
        {"user_info", SystemLesson::UserInfo, 0},
        {"my_share_scene", SystemLesson::None, 0},
        {"", SystemLesson::None, 0},
    };
    for (const auto& [type, scene, number] : cases)
    {
        SCOPED_TRACE(type);
        const Reader::Scene found = Reader::FindSystemScene(type);
        EXPECT_EQ(found.scene, scene);
        EXPECT_EQ(found.number, number);
    }
}

TEST_F(LessonTaskListTest, VisibilityAndOptionalTasksFollowTheLevelUsed)
{
    struct Case
    {
        int childLevel;
        bool bonusPanel;
        bool developer;
        std::vector<int> visible;  // among 1, 2, 3
        std::vector<int> optional; // among 1, 2, 3
    };
    // L is the level used, here within a lesson range of 1 to 2. Child 0 is raised to 1 and sees
    // tasks 1 and 3; child 3 is lowered to 2 and sees 2 and 3. Level 4 is not lowered in this way
    // and shows all three.
    const Case cases[] = {
        {0, false, false, {1, 3}, {}},  // L = max(1, min(2, 0)) = 1
        {1, true, false, {1, 3}, {3}},  // the optional tag is visible, optional only with the bonus panel
        {3, false, false, {2, 3}, {}},  // L = 2
        {4, true, true, {1, 2, 3}, {}}, // universal level: every tagged task, none optional
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.childLevel);
        // Visibility is worked out while the lesson is read, so these four values must be in place
        // before ReadRules. Each case sets all of them, since they are shared and would otherwise
        // carry over from the case before.
        Settings::SetDeveloperMode(c.developer);
        Settings::SetLevelOfDifficulty(c.childLevel);
        // With this flag on, the can't-read rule could hide tasks at level 0 and blur what the
        // level tags do.
        Settings::SetFlag("cant_read", false);
        Features::showBonusPanel = c.bonusPanel;
        const auto lesson = ReadRules(Depth::PartialTaskParsing);
        std::vector<int> visible;
        std::vector<int> optional;
        for (const int id : {1, 2, 3})
        {
            if (Record(*lesson, id).isVisible) visible.push_back(id);
            if (Record(*lesson, id).taskIsOptional) optional.push_back(id);
        }
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(optional, c.optional);
        // The lesson's own flag sums up its tasks: it is set as soon as one of them is optional.
        EXPECT_EQ(lesson->isOptionalTasks, !c.optional.empty());
    }
}

TEST_F(LessonTaskListTest, TheCantReadRuleHidesTasksAChildCannotDo)
{
    // Tasks 1 to 3 differ just in where "cant_read" stands: nowhere, on the task, or in its
    // additional data. Task 4 has a type that suits without it, and task 5 is already shut out by
    // its maximum version.
    constexpr std::string_view tasks = R"({"tasks": [
        {"id": 1, "type": "crossword", "data": {"words": {"vertical": [], "horizontal": []}}},
        {"id": 2, "type": "crossword", "cant_read": true, "data": {"words": {"vertical": [], "horizontal": []}}},
        {"id": 3, "type": "crossword", "additional_data": {"cant_read": true},
         "data": {"words": {"vertical": [], "horizontal": []}}},
        {"id": 4, "type": "slideshow", "data": {"slides": []}},
        {"id": 5, "type": "crossword", "max_app_version": "7", "data": {"words": {"vertical": [], "horizontal": []}}}]})";
    struct Case
    {
        int childLevel;
        bool childCannotRead;
        int taskId;
        // The mark and the visibility are separate results. At level 0 with the flag off, tasks 1
        // and 4 are both marked and yet visible, so the mark alone does not mean that a task is
        // hidden.
        bool visible, hiddenByCantRead;
    };
    const Case cases[] = {
        {0, true, 1, false, true},                             // a crossword does not suit
        {0, true, 2, true, false},                             // "cant_read": true suits
        {0, true, 3, true, false},                             // overridden in additional_data
        {0, true, 4, true, false},                             // a can't-read type
        {0, false, 1, true, true},                             // without the flag it stays visible, marked
        {0, false, 4, true, true}, {0, true, 5, false, false}, // invisible anyway: unmarked
        {1, true, 1, true, false},                             // the rule applies at the youngest level only
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.childLevel) +
                     (c.childCannotRead ? " cannot read, task " : " reads, task ") +
                     std::to_string(c.taskId));
        Settings::SetLevelOfDifficulty(c.childLevel);
        Settings::SetFlag("cant_read", c.childCannotRead);
        // A fresh lesson is read for each case, because the records reflect the settings at the
        // time of reading.
        auto lesson = std::make_shared<Lesson>();
        ASSERT_TRUE(lesson->UpdateFromJson(tasks, Depth::PartialTaskParsing));
        EXPECT_EQ(Record(*lesson, c.taskId).isVisible, c.visible);
        EXPECT_EQ(Record(*lesson, c.taskId).hiddenByCantRead, c.hiddenByCantRead);
    }
}

TEST_F(LessonTaskListTest, PropertyRecordsReadGroupsVersionsAndTypes)
{
    const auto lesson = ReadRules(Depth::PartialTaskParsing);
    EXPECT_EQ(lesson->SomePropertiesOfTasks().size(), 25u);
    EXPECT_EQ(Record(*lesson, 10).belongsToGroupId, 10);
    // A task outside any group has -1 here, so code that tests for a group must not compare with
    // 0.
    EXPECT_EQ(Record(*lesson, 1).belongsToGroupId, -1);
    EXPECT_EQ(Record(*lesson, 10).points, 3);
    EXPECT_FALSE(Record(*lesson, 30).isVisible); // max "7"
    EXPECT_TRUE(Record(*lesson, 31).isVisible);  // min "7" ignored
    EXPECT_FALSE(Record(*lesson, 32).isVisible);
    EXPECT_FALSE(Record(*lesson, 33).isVisible);
    EXPECT_TRUE(Record(*lesson, 34).isVisible);
    EXPECT_EQ(Record(*lesson, 30).taskLevels, ""); // outside the window: no levels
    EXPECT_EQ(Record(*lesson, 31).taskLevels, "0;1;2;3;");
    EXPECT_EQ(Record(*lesson, 40).type, "sort");
    EXPECT_EQ(Record(*lesson, 41).type, "choose_answers");
    // An additional type without a class is reported as a warning and does not stop the reading of
    // the tasks after it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Not exist Task with additional 'task_type' : no_class"),
              1);
    EXPECT_EQ(Record(*lesson, 42).type, "unjumble");
    EXPECT_EQ(Record(*lesson, 1).title, u""); // titles only in developer mode
    // Partial parsing leaves the lesson without task models, although it has 25 records.
    EXPECT_EQ(lesson->TaskCount(), 0);
}

TEST_F(LessonTaskListTest, FullReadingCreatesOneModelPerTaskAndErrorTasksForFailures)
{
    // The catalogue has to exist before the lesson is read, because task 45 takes its media
    // folders from lesson 1, which is looked up there.
    BuildCatalogue("catalogue-full.json");
    const auto lesson = ReadRules(Depth::FullTaskParsing);
    // The count equals the number of records: a task that cannot be built is replaced, not
    // dropped, so positions and ids stay in step.
    ASSERT_EQ(lesson->TaskCount(), 25);
    const auto model = [&](int id) { return lesson->GetTaskById(id); };

    EXPECT_EQ(model(42)->type, "unjumble");
    EXPECT_EQ(model(40)->type, "sort");
    EXPECT_EQ(model(44)->type, "");
    EXPECT_EQ(model(44)->ThumbnailAlias(), "tn_task");

    const auto* error = dynamic_cast<const TaskError*>(model(43));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->type, "error");
    EXPECT_EQ(error->title, u"Lesson.UpdateFromJson(): Task “NoSuchType” cannot be displayed");
    // The reason for the failure reaches both the task's description and the log, in the same
    // words.
    EXPECT_NE(error->description.find(u"taskType = null , typeStr = NoSuchType"), std::u16string::npos);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Exception while parsing task JSON: “taskType = null , typeStr = NoSuchType”."),
              1);
    EXPECT_TRUE(dynamic_cast<const TaskError*>(model(54))); // hint_properties without hints
    // The error task stands in the refused task's place, shown where it would have been.
    for (const int id : {43, 54})
    {
        EXPECT_EQ(model(id)->isVisible, Record(*lesson, id).isVisible) << id;
        EXPECT_EQ(model(id)->taskLvls, Record(*lesson, id).taskLevels) << id;
        EXPECT_EQ(model(id)->isOptional, Record(*lesson, id).taskIsOptional) << id;
    }
    EXPECT_TRUE(model(43)->isVisible);
    EXPECT_EQ(error->syLesson.lock(), lesson);

    // "original_lesson_id": the other lesson's folders serve the media of a task that stays this one's.
    EXPECT_EQ(model(45)->lesson.lock(), lesson);
    EXPECT_EQ(model(45)->syLesson.lock(), lesson);
    EXPECT_EQ(model(45)->mediaLesson.number, 1);
    EXPECT_EQ(model(45)->mediaLesson.rasterImagesPath, Lesson::GetLessonByNumber(1)->rasterImagesPath);
    // A background shared by the whole lesson is resolved against the lesson's own raster folder
    // and handed to the task, so both paths must agree.
    EXPECT_EQ(model(46)->backgroundImage->bgPath, lesson->rasterImagesPath + "shared.png");
    EXPECT_EQ(model(46)->backgroundImage->anchor, "top");
    EXPECT_EQ(lesson->sharedBgImagePath, lesson->rasterImagesPath + "shared.png");

    const auto original = engine::JsonUtil::Parse(Fixture("lesson-rules.json"));
    // The hash covers the task's JSON as Dump writes it, not the text of the file. A change to the
    // output of Dump would therefore change the hashes even where the content is the same.
    EXPECT_EQ(model(1)->jsonHash, TextUtils::CreateHashMD5(engine::JsonUtil::Dump((*original)["tasks"][0])));
    EXPECT_EQ(model(1)->jsonHash.size(), 32u);
    EXPECT_TRUE(model(1)->isHasThumbnail);
    EXPECT_FALSE(model(30)->isHasThumbnail);
    EXPECT_EQ(model(10)->belongsToGroupId, 10);
    EXPECT_EQ(model(1)->taskLvls, Record(*lesson, 1).taskLevels);
}

// The media of such a task live in the folders of the lesson it names; without that lesson in
// the catalogue it cannot be shown or scored, so it stands as an error task.
TEST_F(LessonTaskListTest, ATaskWhoseOriginalLessonIsNotInTheCatalogueIsAnErrorTask)
{
    BuildCatalogue("catalogue-full.json");
    // The test means nothing if the fixture ever gains a lesson 777, so its absence is asserted
    // first.
    ASSERT_EQ(Lesson::GetLessonByNumber(777), nullptr);
    auto lesson = std::make_shared<Lesson>();
    lesson->number = 1000;
    lesson->language = "en";
    // Reading succeeds as a whole even though task 7 fails, since a failure stays with its own
    // task.
    ASSERT_TRUE(lesson->UpdateFromJson(
        R"({"ts": "1", "tasks": [
              {"id": 7, "type": "slideshow", "original_lesson_id": 777, "data": {"slides": []}},
              {"id": 8, "type": "slideshow", "original_lesson_id": 1, "data": {"slides": []}}]})",
        Depth::FullTaskParsing));
    ASSERT_EQ(lesson->TaskCount(), 2);

    const auto* error = dynamic_cast<const TaskError*>(lesson->GetTaskById(7));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->title, u"Lesson.UpdateFromJson(): Task “Slideshow” cannot be displayed");
    EXPECT_NE(error->description.find(u"original lesson #777 is not in the catalogue"), std::u16string::npos);
    EXPECT_EQ(error->lesson.lock(), lesson);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Exception while parsing task JSON: “original lesson #777 is not in the catalogue”."),
              1);
    // The next task is read as usual, with the media of the lesson it names; it is still found,
    // and its result kept, in the lesson that lists it.
    const Task* next = lesson->GetTaskById(8);
    ASSERT_TRUE(next);
    EXPECT_FALSE(dynamic_cast<const TaskError*>(next));
    EXPECT_EQ(next->lesson.lock(), lesson);
    // The lookup goes through the lesson that lists the task, so it works only while the task's
    // lesson link points there and not to lesson 1.
    EXPECT_EQ(Task::GetById(8, next->lesson.lock().get()), next);
    EXPECT_EQ(next->mediaLesson.number, 1);
    EXPECT_EQ(next->mediaLesson.audiosPath, Lesson::GetLessonByNumber(1)->audiosPath);
}

// A synthetic lesson's tasks are the other lessons' own tasks: each is scored where it came from.
TEST_F(LessonTaskListTest, ASyntheticLessonsTaskBelongsToTheLessonItCameFrom)
{
    BuildCatalogue("catalogue-full.json");
    auto lesson = std::make_shared<Lesson>();
    lesson->number = 1000;
    lesson->language = "en";
    // This must be set before reading, since the links between task and lessons are made then.
    // With it, the same kind of task as in the test above belongs to lesson 1 instead of the
    // lesson that lists it.
    lesson->isSynthetic = true;
    ASSERT_TRUE(lesson->UpdateFromJson(
        R"({"ts": "1", "tasks": [{"id": 8, "type": "slideshow", "original_lesson_id": 1, "data": {"slides": []}}]})",
        Depth::FullTaskParsing));
    const Task* task = lesson->GetTaskById(8);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->lesson.lock(), Lesson::GetLessonByNumber(1));
    // The second link still leads to the synthetic lesson, so both the origin and the list the
    // task is shown in can be reached.
    EXPECT_EQ(task->syLesson.lock(), lesson);
    EXPECT_EQ(task->mediaLesson.number, 1);
}

TEST_F(LessonTaskListTest, HintPropertiesChooseTheHintShownFirst)
{
    PelluviaController::ResetForTests();
    // Hints are put together while the lesson is read, so the feature has to be switched on before
    // that.
    Features::flags["enableBibleHints"] = "";
    const auto lesson = ReadRules(Depth::FullTaskParsing);
    struct Case
    {
        int taskId;
        const char16_t* simpleHint;
        bool forceOnStart;
        std::size_t textRecords; // records before the built-in hints
    };
    const Case cases[] = {{50, u"h1", false, 1}, {51, u"h2", true, 2}, {52, u"h1", false, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.taskId);
        const Task* task = lesson->GetTaskById(c.taskId);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->simpleTextHint, c.simpleHint);
        EXPECT_EQ(task->isForceShowHintOnStart, c.forceOnStart);
        // Built-in hints may follow the text records, hence "at least". The assertion also keeps
        // the loop below from reading past the end.
        ASSERT_GE(task->hintsProp.size(), c.textRecords);
        for (std::size_t i = 0; i < c.textRecords; ++i)
            EXPECT_EQ(task->hintsProp[i].name, HintsPanel::HintButtonName::HelpText);
    }
    const Task* bible = lesson->GetTaskById(53);
    ASSERT_TRUE(bible);
    ASSERT_FALSE(bible->hintsProp.empty());
    EXPECT_EQ(bible->hintsProp[0].name, HintsPanel::HintButtonName::BibleHint);
    // The lesson's hint and the Bible reference are joined in one record, with the reference in
    // braces on a line of its own, and that record comes first.
    EXPECT_EQ(bible->hintsProp[0].text, u"h1\n{John 3:16}");
    EXPECT_TRUE(bible->isBibleHintPanel);
}

TEST_F(LessonTaskListTest, BrandedSeriesStoriesAndSlideshowsEarnNoStars)
{
    auto lesson = std::make_shared<Lesson>();
    // The series has to be named before reading, because the points are settled then: the
    // slideshow's 3 become 0, while the story with a view keeps its 2.
    lesson->mrCourse = "MR";
    ASSERT_TRUE(lesson->UpdateFromJson(
        R"({"tasks": [{"id": 1, "type": "slideshow", "points": 3, "data": {"slides": []}},
                      {"id": 2, "type": "slideshow", "points": 3, "flow": "preroll", "data": {"slides": []}},
                      {"id": 3, "type": "animated_story", "points": 2, "data": {"view": "map", "images": [], "frames": []}}]})",
        Depth::FullTaskParsing));
    EXPECT_EQ(Record(*lesson, 1).points, 0);
    EXPECT_TRUE(Record(*lesson, 1).isMarendoCam);
    EXPECT_TRUE(lesson->GetTaskById(1)->isHasThumbnail);  // normal flow
    EXPECT_FALSE(lesson->GetTaskById(2)->isHasThumbnail); // preroll
    EXPECT_FALSE(Record(*lesson, 3).isMarendoCam);        // a story with a view
    EXPECT_EQ(Record(*lesson, 3).points, 2);
}

TEST_F(LessonTaskListTest, SystemLessonScenesRegisterOnceAndScenesAreGrouped)
{
    BuildCatalogue("catalogue-full.json");
    const auto music = Lesson::GetLessonByNumber(501);
    ASSERT_TRUE(music->UpdateFromJson(Fixture("lesson-music-scene.json"), Depth::FullTaskParsing));
    // An entry has the form "lesson/task". The default music belongs to the lesson as a whole, so
    // nothing follows its slash.
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[SystemLesson::MusicScene], "501/1");
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[SystemLesson::StoryScene], "501/3");
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[SystemLesson::ShareScene], "501/4");
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[SystemLesson::DefaultMusic], "501/");
    EXPECT_EQ(Lesson::catalogue.systemScene2LessonsMap[SystemLesson::MusicScene], music);
    EXPECT_EQ(music->TaskCount(), 4); // grouped tasks keep their places
    EXPECT_TRUE(music->GetTaskById(4)->isAnimatedStory);
    EXPECT_TRUE(music->GetTaskById(4)->hidenBiblePanelIcon);
    EXPECT_TRUE(music->GetTaskById(1)->jsonHash.empty()); // system lessons keep no hashes

    // The first registration wins until the tables are emptied.
    const auto other = Lesson::GetLessonByNumber(500);
    // Lesson 500 reads the very same scenes, so it would replace lesson 501 in the table if a
    // later registration could win.
    ASSERT_TRUE(other->UpdateFromJson(Fixture("lesson-music-scene.json"), Depth::FullTaskParsing));
    EXPECT_EQ(Lesson::catalogue.systemScene2LessonsMap[SystemLesson::MusicScene], music);
}

TEST_F(LessonTaskListTest, TaskCursorLookupsReportMissingTasks)
{
    // Without task parsing there is no task list at all, so even index 0 gives null, with a
    // warning that names the lesson.
    const auto lesson = ReadRules(Depth::NoTaskParsing);
    EXPECT_EQ(lesson->GetTaskByIndex(0), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "tasks == null  lessons.number = 40"), 1);
    ASSERT_TRUE(lesson->UpdateFromJson(
        R"({"tasks": [{"id": 7, "type": "slideshow", "data": {"slides": []}},
                      {"id": 8, "type": "slideshow", "data": {"slides": []}},
                      {"id": 9, "type": "slideshow", "data": {"slides": []}}]})",
        Depth::FullTaskParsing));
    EXPECT_EQ(lesson->GetTaskIdxByTaskId(8), 1);
    // Looking up by number and looking up by task object report a miss differently: -1 here and
    // -100 below. Callers must not test for just one of the two.
    EXPECT_EQ(lesson->GetIndexByTaskNum(5), -1);
    Task stranger;
    stranger.taskId = 5;
    EXPECT_EQ(lesson->GetIndexByTask(&stranger), -100);
    // Tasks 7, 8 and 9 have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(lesson->GetTaskByIndex(3), nullptr);
    std::vector<bool> last;
    for (int i = 0; i < 3; ++i)
    {
        lesson->SetTaskByInxAsCurrent(i);
        last.push_back(lesson->IsCurrentTaskLast());
    }
    EXPECT_EQ(last, (std::vector<bool>{false, false, true}));
    // All three tasks have been current by now, and still none counts as viewed: moving the cursor
    // does not mark a task.
    EXPECT_FALSE(lesson->isThereViewedTask());
}

} // namespace
} // namespace pelluvia::test
