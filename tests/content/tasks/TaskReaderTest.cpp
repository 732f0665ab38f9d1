/*
 * Checks what is common to tasks of all kinds: titles, hints, areas, audio, event objects, star
 * counting and the counters that limit automatic help. Most tests read a case from common.json,
 * while the rules for stars and visibility are tried on models filled by hand. Hints depend on the
 * document as well as on feature tables, the difficulty level and the lesson, which are set before
 * the read. The last group covers counters that Task keeps in static state and mirrors in storage
 * as text like "crossword:3;". Those tests follow a counter from memory to storage and back.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskCrossword.h"
#include "content/tasks/TaskVideo.h"
#include "storage/Storage.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TEventObjectSpine.h"

namespace pelluvia::test
{
namespace
{

using Kind = HintsPanel::HintButtonName;
using TaskReaderTest = TaskTest;

TEST_F(TaskReaderTest, CommonKeysAreReadAndPreprocessed)
{
    std::unique_ptr<Task> task = ReadCase("common.json", "titles");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->title, u"Day \u2013 night [Genesis 1]");
    // The reference that the title shows in square brackets is available here without them.
    EXPECT_EQ(task->subtitle, u"Genesis 1");
    EXPECT_EQ(task->thumbnailTitle, u"Days\u2026");
    EXPECT_EQ(task->thumbnailPath, Raster("tn.png"));
    // An empty tag between two commas or entries is kept, so positions in the list are preserved.
    EXPECT_EQ(task->tags, (std::vector<std::string>{"level-1", "", "extra-bonus"}));
    EXPECT_TRUE(task->isBouns);
    EXPECT_FALSE(task->recordCounter);
    EXPECT_FLOAT_EQ(task->donePanelShowDelay, 2.5f);
    EXPECT_FLOAT_EQ(task->autoForwardDelay, 0.0f);
    EXPECT_EQ(task->fontSizeFromHeight, 5);
    // Reading a task also changes its lesson: this flag belongs to the lesson, not to the task.
    EXPECT_TRUE(lesson->isPart);

    std::unique_ptr<Task> alone = ReadCase("common.json", "empty_subtitle");
    EXPECT_EQ(alone->title, u"Alone");
    EXPECT_TRUE(alone->subtitle.empty());
}

TEST_F(TaskReaderTest, LessonPartIsNotSetOnSystemLessons)
{
    // Must be set before the read, which is when the part flag would be switched on.
    lesson->isSystem = true;
    ReadCase("common.json", "titles");
    EXPECT_FALSE(lesson->isPart);
}

TEST_F(TaskReaderTest, WithoutDataOnlyTheRootKeysAreRead)
{
    std::unique_ptr<Task> bare = ReadCase("common.json", "no_data");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->tags.empty());
    EXPECT_TRUE(bare->hintsProp.empty());
    EXPECT_TRUE(bare->areas.empty());
    // Three ways to get a font size: the written value, 3 when the data section is missing, and 0
    // when the section is there but has no size. Code that uses the value has to handle zero.
    EXPECT_EQ(bare->fontSizeFromHeight, 3);
    EXPECT_EQ(log.Containing("No \"data\" section in JSON, quitting.").size(), 1u);

    std::unique_ptr<Task> empty = ReadCase("common.json", "data_without_font_size");
    EXPECT_EQ(empty->fontSizeFromHeight, 0);
}

TEST_F(TaskReaderTest, AutoHandOffForLevelReadsOnlyTexts)
{
    // Zero and -1 are different outcomes: the letters case ends at 0, while the value written as a
    // number is ignored and leaves -1.
    const std::pair<std::string_view, int> cases[] = {
        {"auto_hand_plus", 2},    {"auto_hand_plus_plus", 3}, {"auto_hand_digits", 12},
        {"auto_hand_letters", 0}, {"auto_hand_number", -1},
    };
    for (const auto& [name, expected] : cases)
    {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(ReadCase("common.json", name)->autoHandHintOffForLevel, expected);
    }
}

// Input and expected result for one reading of a hint case. The records are compared in order, by
// kind and text; prices and times are checked in a separate test.
struct HintCase
{
    std::string_view name;
    bool bibleFlag;
    // The hint kept in simpleTextHint, which need not be the first record.
    std::u16string simple;
    bool forced;
    std::vector<std::pair<Kind, std::u16string>> records;
};

TEST_F(TaskReaderTest, HintPropertiesChooseTheFirstHint)
{
    // The hand hint comes last in all rows. An empty first hint gives no text record. In the third
    // row "Second" becomes the simple hint although "First" is listed before it. The Bible case is
    // read twice: with the feature on, its first hint changes kind and has the verse in braces on
    // a new line, and in both readings the simple hint is the plain one after it.
    const HintCase cases[] = {
        {"hints_without_properties",
         false,
         u"First hint",
         false,
         {{Kind::HelpText, u"First hint"}, {Kind::HelpHand, u""}}},
        {"hints_empty_first", false, u"", false, {{Kind::HelpHand, u""}}},
        {"hints_null_then_show",
         false,
         u"Second",
         true,
         {{Kind::HelpText, u"First"}, {Kind::HelpText, u"Second"}, {Kind::HelpHand, u""}}},
        {"hints_default_then_empty",
         false,
         u"First",
         false,
         {{Kind::HelpText, u"First"}, {Kind::HelpText, u"Second"}, {Kind::HelpHand, u""}}},
        {"hints_show_then_plain",
         false,
         u"First",
         true,
         {{Kind::HelpText, u"First"}, {Kind::HelpText, u"Second"}, {Kind::HelpHand, u""}}},
        {"hints_bible",
         true,
         u"Plain",
         false,
         {{Kind::BibleHint, u"Read it\n{John 3:16}"}, {Kind::HelpText, u"Plain"}, {Kind::HelpHand, u""}}},
        {"hints_bible",
         false,
         u"Plain",
         false,
         {{Kind::HelpText, u"Read it"}, {Kind::HelpText, u"Plain"}, {Kind::HelpHand, u""}}},
    };
    for (const HintCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.bibleFlag ? " with Bible hints" : ""));
        // The flags are static and would carry over from one row to the next, so they are cleared
        // before each reading.
        Features::flags.clear();
        if (c.bibleFlag) Features::flags["enableBibleHints"] = "";
        std::unique_ptr<Task> task = ReadCase("common.json", c.name);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->simpleTextHint, c.simple);
        EXPECT_EQ(task->isForceShowHintOnStart, c.forced);
        // Reduced to pairs so that one comparison covers the number, order, kind and text of the
        // hints.
        std::vector<std::pair<Kind, std::u16string>> records;
        for (const auto& hint : task->hintsProp)
            records.emplace_back(hint.name, hint.text);
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(task->isBibleHintPanel, c.bibleFlag);
    }
}

TEST_F(TaskReaderTest, HintRecordsKeepPriceReferenceAndVoiceOver)
{
    // With the feature on, record 0 is the Bible hint; the checks below rely on that position.
    Features::flags["enableBibleHints"] = "";
    std::unique_ptr<Task> task = ReadCase("common.json", "hints_bible");
    ASSERT_GE(task->hintsProp.size(), 2u);
    EXPECT_EQ(task->hintsProp[0].score, 5);
    // The reference is stored by itself as well as inside the hint text, so it can be used without
    // parsing the braces.
    EXPECT_EQ(task->hintsProp[0].bibleReference, u"John 3:16");
    EXPECT_FLOAT_EQ(task->hintsProp[0].voStart, 1.5f);
    EXPECT_FLOAT_EQ(task->hintsProp[0].voEnd, 4.0f);
    EXPECT_EQ(task->hintsProp[1].score, 2);
}

TEST_F(TaskReaderTest, HintPropertiesBeyondTheHintsFailTheTask)
{
    for (std::string_view name : {"hints_more_properties", "hints_properties_without_hints"})
    {
        SCOPED_TRACE(std::string(name));
        // Surplus properties are not ignored: the whole task is refused and the reason names the
        // key.
        EXPECT_EQ(ReadCase("common.json", name), nullptr);
        EXPECT_NE(failure.find("hint_properties"), std::string::npos);
    }
}

TEST_F(TaskReaderTest, BuiltInHintsFollowTheTextHints)
{
    // One Bible text in the lesson is what adds the Bible hint. The next test leaves the lesson
    // without one and gets three records instead of four.
    lesson->bibleTexts.resize(1);
    Features::firstLetterHintCost = std::vector<int>{1, 2, 3};
    Features::firstLetterHintTime = std::vector<int>{7, 8, 9};
    Features::handHintCost = std::vector<int>{30};
    // The level is an index into the tables and starts at zero, so level 2 picks the third
    // entries: cost 3 and time 9.
    Settings::SetLevelOfDifficulty(2);

    std::unique_ptr<Task> crossword = ReadCase("common.json", "crossword_hints");
    ASSERT_NE(crossword, nullptr) << failure;
    ASSERT_EQ(crossword->hintsProp.size(), 4u);
    EXPECT_EQ(crossword->hintsProp[0].name, Kind::HelpText);
    EXPECT_EQ(crossword->hintsProp[1].name, Kind::BibleHint);
    EXPECT_EQ(crossword->hintsProp[2].name, Kind::FirstLetter);
    EXPECT_EQ(crossword->hintsProp[2].score, 3);
    EXPECT_EQ(crossword->hintsProp[2].timer, 9);
    // A level beyond the table takes its last entry.
    EXPECT_EQ(crossword->hintsProp[3].name, Kind::HelpHand);
    EXPECT_EQ(crossword->hintsProp[3].score, 30);

    std::unique_ptr<Task> video = ReadCase("common.json", "video_hints");
    // The lesson and the tables are the same as for the crossword, but a video gets no built-in
    // hints, just the one from its document.
    ASSERT_EQ(video->hintsProp.size(), 1u);
    EXPECT_EQ(video->hintsProp[0].name, Kind::HelpText);
}

TEST_F(TaskReaderTest, BuiltInHintCostsFallBackWithoutServerTables)
{
    // A time table without a cost table is not used: the timer is 5 below, not 4.
    Features::firstLetterHintTime = std::vector<int>{4};
    std::unique_ptr<Task> crossword = ReadCase("common.json", "crossword_hints");
    ASSERT_EQ(crossword->hintsProp.size(), 3u);
    EXPECT_EQ(crossword->hintsProp[1].score, 10);
    EXPECT_EQ(crossword->hintsProp[1].timer, 5);
    EXPECT_EQ(crossword->hintsProp[2].score, 20);

    Features::firstLetterHintCost = std::vector<int>{6};
    // The other way round, a cost table works without times: the price is 6 and the timer falls
    // back to 5.
    Features::firstLetterHintTime.reset();
    crossword = ReadCase("common.json", "crossword_hints");
    EXPECT_EQ(crossword->hintsProp[1].score, 6);
    EXPECT_EQ(crossword->hintsProp[1].timer, 5);
}

TEST_F(TaskReaderTest, AreasReadTypesSizesAndColours)
{
    std::unique_ptr<Task> task = ReadCase("common.json", "areas");
    ASSERT_EQ(task->areas.size(), 6u);
    const auto& areas = task->areas;
    EXPECT_EQ(areas[0].areaType, Task::AreaType::Title);
    EXPECT_FLOAT_EQ(areas[0].areaWidth, 80.0f);
    EXPECT_FLOAT_EQ(areas[0].rect.height, 20.0f);
    EXPECT_EQ(areas[0].bgShape, "round");
    EXPECT_EQ(areas[0].itemsFontEffectType, "normal");
    // Zero is the code for "left,bottom". It is not what an empty alignment text gives, which is
    // 6.
    EXPECT_EQ(areas[0].itemsAlignment, 0);

    EXPECT_FLOAT_EQ(areas[1].areaWidth, 60.0f);
    EXPECT_EQ(areas[1].bgShape, "rect");
    EXPECT_EQ(areas[1].areaImagePath, Raster("bg.png"));
    EXPECT_EQ(areas[1].areaImageAnchor, "top");
    EXPECT_EQ(areas[1].areaImageFit, "width");

    EXPECT_EQ(areas[2].areaType, Task::AreaType::TopBar);

    const Task::Area& work = areas[3];
    EXPECT_EQ(work.areaType, Task::AreaType::Work);
    // The channel comes from 100 / 255, about 0.392, so a small tolerance is allowed for rounding.
    EXPECT_NEAR(work.itemsFontColor.r, 100.0f / 255.0f, 1e-5);
    EXPECT_NEAR(work.selectedItemsFontColor.r, 200.0f / 255.0f, 1e-5);
    EXPECT_FLOAT_EQ(work.selectedItemsFontColor.b, 1.0f);
    EXPECT_FLOAT_EQ(work.selectedItemsFontColor.a, 1.0f);
    // Eight stands for "right,top" in the numbering checked further down.
    EXPECT_EQ(work.itemsAlignment, 8);
    EXPECT_EQ(work.itemsSize, engine::Vec2(0.0f));
    // The same pair that the size parser gives for "150,-5", where both numbers are pulled into
    // the range 0 to 100.
    EXPECT_EQ(work.itemsSpacing, engine::Vec2(100.0f, 0.0f));
    EXPECT_EQ(work.itemsPadding, engine::Vec2(12.0f, 12.0f));
    EXPECT_EQ(work.itemsGridRows, 2);
    EXPECT_EQ(work.itemsGridCols, 3);
    EXPECT_TRUE(work.isMain);
    EXPECT_TRUE(work.isScrollable);
    EXPECT_FLOAT_EQ(work.itemsFontSize, 24.5f);
    EXPECT_EQ(work.typeNum, 2);
    EXPECT_EQ(work.itemsFontEffectType, "shadow");
    // The outer parentheses keep the macro from splitting the colour at its commas.
    EXPECT_EQ(work.bgColor, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(work.itemsBgImagePath, Raster("item.png"));

    EXPECT_EQ(areas[4].areaType, Task::AreaType::Blank);
    EXPECT_EQ(areas[4].itemsAlignment, 6);
    EXPECT_EQ(areas[4].selectedItemsFontColor, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // An area of an unknown type is kept in the list, so code that switches on the type needs a
    // branch for it.
    EXPECT_EQ(areas[5].areaType, Task::AreaType::Unknown);
}

TEST_F(TaskReaderTest, SizeAndAlignmentTexts)
{
    // A single number applies to both axes and blanks between commas are skipped, so ",,7," gives
    // 7 by 7. Two numbers are limited to 0 to 100, three give zero, and a part that is not a
    // number counts as 0, as in "x,5".
    const std::pair<std::string_view, engine::Vec2> sizes[] = {
        {"40", {40.0f, 40.0f}},     {"10,20", {10.0f, 20.0f}}, {"1,2,3", {0.0f, 0.0f}},
        {"150,-5", {100.0f, 0.0f}}, {",,7,", {7.0f, 7.0f}},    {"x,5", {0.0f, 5.0f}},
        {"", {0.0f, 0.0f}},
    };
    for (const auto& [text, expected] : sizes)
        EXPECT_EQ(Task::GetSizeFromStr(text), expected) << text;
    // The code is the column plus three times the row, with columns counted from the left and rows
    // from the bottom: "right,top" is 2 + 3 * 2 = 8. Text in another order, in another case or
    // empty falls back to 6, which is also the code for "left,top".
    const std::pair<std::string_view, int> alignments[] = {
        {"left,bottom", 0},
        {"center,bottom", 1},
        {"right,bottom", 2},
        {"left,middle", 3},
        {"center,middle", 4},
        {"right,middle", 5},
        {"left,top", 6},
        {"center,top", 7},
        {"right,top", 8},
        {"top,left", 6},
        {"", 6},
        {"Left,Top", 6},
    };
    for (const auto& [text, expected] : alignments)
        EXPECT_EQ(Task::GetAlignmentFromStr(text), expected) << text;
}

TEST_F(TaskReaderTest, AudioAndEventObjectsAreRead)
{
    std::unique_ptr<Task> task = ReadCase("common.json", "audio_and_events");
    ASSERT_NE(task, nullptr);
    // The folder contains the id of the lesson, 12, so the lesson has to be known when the path is
    // built.
    EXPECT_EQ(task->voiceoverAudioPath, "/lessons/audios/12/vo.ogg");
    EXPECT_EQ(task->backgroundAudioPath, "/lessons/audios/12/bg.ogg");
    ASSERT_EQ(task->voiceoverTsDatas.size(), 2u);
    EXPECT_EQ(task->voiceoverTsDatas[1].word, u"the");
    EXPECT_FLOAT_EQ(task->voiceoverTsDatas[1].endTime, 1.25f);
    // The result and encouragement voice-overs stay bare file names, unlike the two paths above.
    EXPECT_EQ(task->resultVoiceOverPath, "result.ogg");
    EXPECT_EQ(task->encourageVoiceOverPath, "encourage.ogg");
    EXPECT_EQ(task->encourageCustomText, u"Well done");
    EXPECT_EQ(task->encourageCustomTextKey, "WellDone");

    ASSERT_EQ(task->taskObjects.size(), 5u);
    const auto* bell = dynamic_cast<const TEventObjectAudio*>(task->taskObjects[0].get());
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->audioPath, "/lessons/audios/12/bell.ogg");
    EXPECT_EQ(bell->title, "Bell");
    const auto* fox = dynamic_cast<const TEventObjectSpine*>(task->taskObjects[1].get());
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->texturePaths, std::vector<std::string>{Raster("fox.png")});
    EXPECT_EQ(fox->jsonPath, Raster("fox.json"));
    EXPECT_EQ(fox->referenceHeight, 1024);
    // Objects that cannot be built leave a null entry instead of being skipped. Indexes still
    // match the document, but a loop over the list has to test for null.
    EXPECT_EQ(task->taskObjects[2], nullptr);
    EXPECT_EQ(task->taskObjects[3], nullptr);
    EXPECT_EQ(log.Containing("Object not found.").size(), 1u);
    EXPECT_EQ(log.Containing("Object type not found.").size(), 1u);
    const auto* mp3 = dynamic_cast<const TEventObjectAudio*>(task->taskObjects[4].get());
    ASSERT_NE(mp3, nullptr);
    // The object itself is created even though its audio path comes out empty.
    EXPECT_TRUE(mp3->audioPath.empty());

    ASSERT_EQ(task->eventHandlers.size(), 2u);
    const auto& started = task->eventHandlers.at("task_started").handlers;
    ASSERT_EQ(started.size(), 2u);
    // The handler points at the task's own object and does not copy it, so the pointer is valid
    // only as long as that object exists.
    EXPECT_EQ(started[0].tObject, task->taskObjects[0].get());
    EXPECT_EQ(started[0].actions, std::vector<std::string>{"play"});
    EXPECT_EQ(started[0].parameters, "looped");
    // A handler that names an unknown object is kept with a null target, so the target must be
    // tested before its actions are run.
    EXPECT_EQ(started[1].tObject, nullptr);
    EXPECT_EQ(log.Containing("Object #ghost for event handler not found.").size(), 1u);
    EXPECT_EQ(task->eventHandlers.at("task_finished").handlers[0].tObject, task->taskObjects[1].get());
}

TEST_F(TaskReaderTest, EventHandlersNeedAnObjectsArray)
{
    std::unique_ptr<Task> task = ReadCase("common.json", "objects_not_array");
    // When the objects are not an array, the handlers are not read either, so no handler can refer
    // to a missing list.
    EXPECT_TRUE(task->taskObjects.empty());
    EXPECT_TRUE(task->eventHandlers.empty());
}

TEST_F(TaskReaderTest, AnswerStarsAreCappedAndCounted)
{
    Task task;
    // Stars stop at 20 and the coefficient holds the rest: 30 answers give 30 / 20 = 1.5. Up to 20
    // it is 1, for zero answers too. The rows share one task, so the 3 after the 30 also checks
    // that the coefficient goes back to 1.
    const std::tuple<int, int, float> cases[] = {{30, 20, 1.5f}, {3, 3, 1.0f}, {20, 20, 1.0f}, {0, 0, 1.0f}};
    for (const auto& [answers, stars, coefficient] : cases)
    {
        task.SetAnswerStarsCount(answers);
        EXPECT_EQ(task.AnswerStarsCount(), stars) << answers;
        EXPECT_FLOAT_EQ(task.AnswCountCoef(), coefficient) << answers;
    }
}

TEST_F(TaskReaderTest, AnswerItemsHideByTypeViewAndChoice)
{
    struct Case
    {
        std::string type;
        std::string view;
        int stars;
        Task::AnswType answType;
        bool hidden;
    };
    // For choose_answers the items are shown until something hides them: the toggle view, a single
    // star or the choice where any correct answer counts. For animated_story the view alone makes
    // the difference between hidden and shown.
    const Case cases[] = {
        {"choose_answers", "", 3, Task::AnswType::Single, false},
        {"choose_answers", "toggle", 3, Task::AnswType::Single, true},
        {"choose_answers", "", 1, Task::AnswType::Single, true},
        {"choose_answers", "", 3, Task::AnswType::MultiAnyCorrect, true},
        {"crossword", "", 5, Task::AnswType::Unknown, true},
        {"memorize_key_verse", "gems", 5, Task::AnswType::Unknown, true},
        {"animated_story", "AnimStory", 5, Task::AnswType::Unknown, true},
        {"animated_story", "ShareScene", 5, Task::AnswType::Unknown, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type + "_" + c.view);
        // A plain base object is enough, because the rule looks at the type string and not at the
        // class.
        Task task;
        task.type = c.type;
        task.viewStr = c.view;
        task.SetAnswerStarsCount(c.stars);
        task.answType = c.answType;
        // Works from the four values set above, so it has to be called after them and again when
        // one of them changes.
        task.SetVisibilityAnswerItems();
        EXPECT_EQ(task.isAnswerItemsHidden, c.hidden);
    }
}

TEST_F(TaskReaderTest, StarCountingSkipsOptionalHiddenAndGroupMembers)
{
    struct Case
    {
        bool withResult;
        bool optional;
        bool visible;
        bool hiddenByCantRead;
        int group;
        bool thumbnail;
        int points;
        bool hasStar;
        bool hasStarCantRead;
    };
    // The task's id is 5, so group 5 means that it leads its own group and still counts, while
    // group 6 makes it a member of another one. The row hidden by "can't read" differs between the
    // two methods. The last row drops the thumbnail and the points together, so it fixes just that
    // combination.
    const Case cases[] = {
        {true, false, true, false, -1, true, 1, true, true},
        {true, true, true, false, -1, true, 1, false, false},
        {false, false, true, false, -1, true, 1, false, false},
        {true, false, false, true, -1, true, 1, false, true},
        {true, false, true, false, 5, true, 1, true, true},
        {true, false, true, false, 6, true, 1, false, false},
        {true, false, true, false, -1, false, 0, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // The class decides whether there is a result to earn stars with: a crossword has one, an
        // animation has none.
        std::unique_ptr<Task> task = Task::CreateForType(c.withResult ? "crossword" : "animation");
        task->taskId = 5;
        task->isOptional = c.optional;
        task->isVisible = c.visible;
        task->isHiddenByCantRead = c.hiddenByCantRead;
        task->belongsToGroupId = c.group;
        task->isHasThumbnail = c.thumbnail;
        task->points = c.points;
        EXPECT_EQ(task->HasStar(), c.hasStar);
        EXPECT_EQ(task->HasStarWithCantReadInvisible(), c.hasStarCantRead);
    }
}

TEST_F(TaskReaderTest, TaskTypeViewJoinsTypeAndView)
{
    std::unique_ptr<Task> crossword = Task::CreateForType("crossword");
    crossword->type = "crossword";
    // Without a view there is no trailing underscore, so the plain type can serve as a key as it
    // is.
    EXPECT_EQ(crossword->TaskTypeView(), "crossword");
    crossword->viewStr = "toggle";
    EXPECT_EQ(crossword->TaskTypeView(), "crossword_toggle");
}

// ---- view counters ----

class TaskViewCountersTest : public TaskTest
{
protected:
    static std::string StoredHand()
    {
        return Storage::ReadString(Task::tasksViewsForHandPath).value_or("<none>");
    }
};

TEST_F(TaskViewCountersTest, HandCountsUpToTheViewsLimit)
{
    // The entry for crossword overrides the default of 5.
    Features::taskTypesForHand = {{"default", 5}, {"crossword", 2}};
    Task::LoadTasksViews();
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("crossword", false, true));
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("crossword", false, true));
    // With a limit of 2 the first two calls say yes and the third says no, but the third is
    // counted as well, so the stored value is 3 and not 2.
    EXPECT_FALSE(Task::isShowHandOrHintByTaskView("crossword", false, true));
    EXPECT_EQ(Task::TasksViewsForHand(), "crossword:3;");
    // Memory and storage agree right after the call; no separate save is needed.
    EXPECT_EQ(StoredHand(), "crossword:3;");

    // Other views keep entries of their own; the default limit applies to them.
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("sort", false, true));
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("choose_answers_sort", false, true));
    EXPECT_EQ(Task::TasksViewsForHand(), "crossword:3;sort:1;choose_answers_sort:1;");

    Task::ResetForTests();
    Task::LoadTasksViews();
    // The entries come back from storage with the same counts and in the order in which they were
    // first added.
    EXPECT_EQ(Task::TasksViewsForHand(), "crossword:3;sort:1;choose_answers_sort:1;");
}

TEST_F(TaskViewCountersTest, WithoutALimitNothingIsShownOrStored)
{
    EXPECT_FALSE(Task::isShowHandOrHintByTaskView("crossword", false, true));
    EXPECT_FALSE(Task::isShowHandOrHintByTaskView("crossword", true, true));
    EXPECT_EQ(Task::TasksViewsForHand(), "");
    // With no limit configured the call does not even create the file, so asking leaves no trace.
    EXPECT_EQ(StoredHand(), "<none>");
}

TEST_F(TaskViewCountersTest, AskingWithoutSavingChangesNothing)
{
    Features::taskTypesForHint = {{"find_words", 1}};
    // With the last argument false the question is answered but not counted, so the text below is
    // still empty.
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("find_words", true, false));
    EXPECT_EQ(Task::TasksViewsForHint(), "");
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("find_words", true, true));
    // The saved call above raised the count to 1, which reaches the limit of 1, so the next
    // question gets no.
    EXPECT_FALSE(Task::isShowHandOrHintByTaskView("find_words", true, false));
    EXPECT_EQ(Task::TasksViewsForHint(), "find_words:1;");
}

TEST_F(TaskViewCountersTest, TovenkaNeverShowsTheHandAutomatically)
{
    AppConfig::flavor = AppConfig::Flavor::Tovenka;
    Features::taskTypesForHand = {{"default", 3}};
    Features::taskTypesForHint = {{"default", 3}};
    // The hand is refused in this flavor despite a limit of 3, while the hint still follows its
    // limit as usual.
    EXPECT_FALSE(Task::isShowHandOrHintByTaskView("crossword", false, true));
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("crossword", true, true));
}

TEST_F(TaskViewCountersTest, UnparsableCountsReadAsZeroAndClearEmptiesBoth)
{
    // Written straight to storage before loading, because the counters themselves would not
    // produce a count such as x.
    ASSERT_TRUE(Storage::WriteString(Task::tasksViewsForHandPath, "video:x;crossword:1;"));
    Task::LoadTasksViews();
    Features::taskTypesForHand = {{"default", 1}};
    EXPECT_TRUE(Task::isShowHandOrHintByTaskView("video", false, true));
    // The bad count is taken as 0, which is below the limit of 1, so the hand is shown and the
    // entry becomes 1. It keeps its place, and the crossword entry is untouched.
    EXPECT_EQ(Task::TasksViewsForHand(), "video:1;crossword:1;");

    Task::ClearTasksViews();
    EXPECT_EQ(Task::TasksViewsForHand(), "");
    EXPECT_EQ(StoredHand(), "");
}

} // namespace
} // namespace pelluvia::test
