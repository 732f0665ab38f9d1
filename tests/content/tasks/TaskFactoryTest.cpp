/*
 * Checks how a task's type string is turned into a model object, and how tasks are then looked up
 * in a lesson. One table drives the main test through the static functions of Task: renaming,
 * class lookup, creation and thumbnail alias. Later tests read a whole lesson document instead and
 * address its tasks by index, so the order of tasks in all-types.json must not change. Failed
 * reads leave their reason in the fixture's failure text, and messages are counted in its log.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskError.h"
#include "content/tasks/TaskMap.h"
#include "content/tasks/TaskSort.h"
#include "content/tasks/TaskUnjumble.h"

#include <typeinfo>

namespace pelluvia::test
{
namespace
{

using TaskFactoryTest = TaskTest;

// One row per type string, holding what four separate lookups must give for it. The columns are
// independent: "dummy" has a result and yet the general "tn_task" picture.
struct TypeCase
{
    std::string_view type;
    // The dotted model name that GetTypeFromString returns, not a C++ type name.
    std::string_view className;
    bool hasResult;
    std::string_view thumbnail;
};

// Every type string of the document format, plus the legacy names and the empty type.
constexpr TypeCase typeCases[] = {
    {"animated_story", "Pelluvia.Models.Tasks.TaskAnimatedStory", true, "tn_anim_story"},
    {"animation", "Pelluvia.Models.Tasks.TaskAnimation", false, "tn_task"},
    {"audio", "Pelluvia.Models.Tasks.TaskAudio", false, "tn_task"},
    {"bubble", "Pelluvia.Models.Tasks.TaskBubble", true, "tn_bubble"},
    {"choose_answers", "Pelluvia.Models.Tasks.TaskChooseAnswers", true, "tn_chooseanswers_basic"},
    {"classify", "Pelluvia.Models.Tasks.TaskClassify", true, "tn_classify"},
    {"colorize_image", "Pelluvia.Models.Tasks.TaskColorizeImage", true, "tn_colorize"},
    {"colorize_phrase", "Pelluvia.Models.Tasks.TaskColorizePhrase", false, "tn_task"},
    {"crossword", "Pelluvia.Models.Tasks.TaskCrossword", true, "tn_crossword"},
    {"draw_image", "Pelluvia.Models.Tasks.TaskDrawImage", false, "tn_task"},
    {"dummy", "Pelluvia.Models.Tasks.TaskDummy", true, "tn_task"},
    {"error", "Pelluvia.Models.Tasks.TaskError", false, "tn_task"},
    {"fill_blanks", "Pelluvia.Models.Tasks.TaskFillBlanks", true, "tn_fill_blanks"},
    {"final_screen", "Pelluvia.Models.Tasks.TaskFinalScreen", false, "tn_task"},
    {"find_words", "Pelluvia.Models.Tasks.TaskFindWords", true, "tn_find"},
    {"first_letter", "Pelluvia.Models.Tasks.TaskFirstLetter", true, "tn_unjumble_pic"},
    {"image", "Pelluvia.Models.Tasks.TaskImage", true, "tn_task"},
    {"input_text", "Pelluvia.Models.Tasks.TaskInputText", true, "tn_input"},
    {"key_phrase", "Pelluvia.Models.Tasks.TaskKeyPhrase", false, "tn_task"},
    {"map", "Pelluvia.Models.Tasks.TaskMap", true, "tn_anim_story"},
    {"mark_words", "Pelluvia.Models.Tasks.TaskMarkWords", true, "tn_mark"},
    {"match", "Pelluvia.Models.Tasks.TaskMatch", true, "tn_match"},
    {"memorize_key_verse", "Pelluvia.Models.Tasks.TaskMemorizeKeyVerse", true, "tn_memorize"},
    {"mini_game", "Pelluvia.Models.Tasks.TaskMiniGame", true, "tn_minigame"},
    {"sea_battle", "Pelluvia.Models.Tasks.TaskSeaBattle", true, "tn_task"},
    {"slideshow", "Pelluvia.Models.Tasks.TaskSlideshow", true, "tn_slideshow"},
    {"sort", "Pelluvia.Models.Tasks.TaskSort", true, "tn_sort"},
    {"texts_map", "Pelluvia.Models.Tasks.TaskTextsMap", true, "tn_task"},
    {"unjumble", "Pelluvia.Models.Tasks.TaskUnjumble", true, "tn_unjumble_letters"},
    {"video", "Pelluvia.Models.Tasks.TaskVideo", true, "tn_video"},
    {"write_first_letter", "Pelluvia.Models.Tasks.TaskWriteFirstLetter", true, "tn_task"},
    {"unjumble_letters", "Pelluvia.Models.Tasks.TaskUnjumble", true, "tn_unjumble_letters"},
    {"fill_blanks_with_images", "Pelluvia.Models.Tasks.TaskFillBlanks", true, "tn_fill_blanks"},
    {"", "Pelluvia.Models.Tasks.Task", false, "tn_task"},
};

TEST_F(TaskFactoryTest, EveryTypeStringMakesItsModelClass)
{
    // The table has 34 rows: 31 type strings, two legacy names and the empty type.
    for (const TypeCase& c : typeCases)
    {
        SCOPED_TRACE(std::string(c.type));
        // The class lookup gets the renamed string, while CreateForType below gets the raw one and
        // so has to cope with a legacy name itself. For example, "unjumble_letters" becomes
        // "unjumble" and then gives the TaskUnjumble class.
        const std::string renamed = Task::LegacyTaskRenaming(c.type);
        EXPECT_EQ(Task::GetTypeFromString(renamed), std::optional<std::string>(c.className));
        std::string why;
        const std::unique_ptr<Task> model = Task::CreateForType(c.type, &why);
        // Stops here on null because the next line dereferences the model; rows after a failing
        // one are then not checked.
        ASSERT_NE(model, nullptr) << why;
        EXPECT_EQ(model->HasResult(), c.hasResult);
        EXPECT_EQ(Task::ThumbnailAliasFromType(c.type), c.thumbnail);
    }
}

TEST_F(TaskFactoryTest, LegacyNamesAreRenamedAndOthersKept)
{
    // Already current names and the empty type pass through unchanged. The capital U in the last
    // row shows that the match is case sensitive.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"unjumble_letters", "unjumble"},
        {"fill_blanks_with_images", "fill_blanks"},
        {"unjumble", "unjumble"},
        {"", ""},
        {"Unjumble_letters", "Unjumble_letters"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(Task::LegacyTaskRenaming(type), expected) << type;
}

TEST_F(TaskFactoryTest, UnknownTypeFailsWithTheCamelCaseName)
{
    std::string why;
    EXPECT_EQ(Task::CreateForType("no_such_type", &why), nullptr);
    // The reason quotes the converted name, not the input: no_such_type becomes NoSuchType.
    EXPECT_EQ(why, "taskType = null , typeStr = NoSuchType");
    EXPECT_EQ(Task::GetTypeFromString("no_such_type"), std::nullopt);
    // An unknown type has an alias of its own, unlike the empty type, which gets "tn_task".
    EXPECT_EQ(Task::ThumbnailAliasFromType("no_such_type"), "error");
    // Without camel casing the tail must already be the class name's.
    EXPECT_EQ(Task::GetTypeFromString("Crossword", true), "Pelluvia.Models.Tasks.TaskCrossword");
    // With the flag set, the lower-case c stays as it is, so no class name fits.
    EXPECT_EQ(Task::GetTypeFromString("crossword", true), std::nullopt);
}

TEST_F(TaskFactoryTest, ClassNamesAreSortedAndComplete)
{
    const std::vector<std::string> names = Task::ClassNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // 31 type strings, the base class and TaskWithResult.
    EXPECT_EQ(names.size(), 33u);
}

TEST_F(TaskFactoryTest, AdditionalTaskTypeOverridesOnlyWhenItHasAClass)
{
    const engine::Json document = Fixture("all-types.json");
    const engine::Json& tasks = document["tasks"];
    EXPECT_EQ(Task::ResolveType(tasks[36]), "sort");
    // The additional type has no class here, so the task keeps its ordinary type and one message
    // is logged.
    EXPECT_EQ(Task::ResolveType(tasks[37]), "choose_answers");
    EXPECT_EQ(log.Containing("Not exist Task with additional 'task_type' : no_such_model").size(), 1u);
    EXPECT_EQ(Task::ResolveType(tasks[31]), "unjumble");
    EXPECT_EQ(Task::ResolveType(tasks[35]), "");
}

TEST_F(TaskFactoryTest, EveryTaskOfTheAllTypesLessonReads)
{
    const engine::Json document = Fixture("all-types.json");
    int unknown = 0;
    for (const engine::Json& node : document["tasks"])
    {
        SCOPED_TRACE(engine::JsonUtil::Dump(node));
        std::unique_ptr<Task> model = Read(node);
        // A null model is expected for one task, so the loop checks the reason and goes on rather
        // than asserting.
        if (!model)
        {
            // Only the type without a class may fail; it becomes an error task in the lesson.
            EXPECT_EQ(failure, "taskType = null , typeStr = NoSuchType");
            ++unknown;
            continue;
        }
        EXPECT_EQ(model->taskId, engine::JsonUtil::GetInt(node, "id"));
    }
    // Counting guards the other direction too: the fixture must still contain exactly one task
    // without a class.
    EXPECT_EQ(unknown, 1);

    std::unique_ptr<Task> legacy = Read(document["tasks"][31]);
    ASSERT_NE(dynamic_cast<TaskUnjumble*>(legacy.get()), nullptr);
    // The model stores the renamed type, so code that compares type strings sees "unjumble" for a
    // legacy document.
    EXPECT_EQ(legacy->type, "unjumble");
    std::unique_ptr<Task> empty = Read(document["tasks"][34]);
    ASSERT_NE(empty, nullptr);
    // typeid compares the exact class. A dynamic_cast to Task would also succeed for a derived
    // model and prove nothing.
    EXPECT_EQ(typeid(*empty), typeid(Task));
    EXPECT_EQ(empty->ThumbnailAlias(), "tn_task");
    // The task returned by Read lives until the end of this statement, which is long enough for a
    // comparison with null.
    EXPECT_NE(dynamic_cast<TaskSort*>(Read(document["tasks"][36]).get()), nullptr);
    EXPECT_NE(dynamic_cast<TaskChooseAnswers*>(Read(document["tasks"][37]).get()), nullptr);
}

TEST_F(TaskFactoryTest, CantReadTypesAddTheServerList)
{
    // The blank between the two commas must not make the empty type unreadable. The first three
    // cases are true although this list does not name them.
    Features::strings["cantReadTaskTypes"] = "crossword,,video";
    const std::pair<std::string_view, bool> cases[] = {
        {"animated_story", true}, {"colorize_image", true}, {"slideshow", true}, {"crossword", true},
        {"video", true},          {"find_words", false},    {"", false},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(Task::CantReadType(type), expected) << type;
}

TEST_F(TaskFactoryTest, GetByIdFindsTheFirstTaskOfTheLesson)
{
    EXPECT_EQ(Task::GetById(1, nullptr), nullptr);
    EXPECT_EQ(log.Containing("Task GetById   lesson is null !!!").size(), 1u);
    // The lesson exists but its task list has not been created yet, which is logged differently
    // from a null lesson.
    EXPECT_EQ(Task::GetById(1, lesson.get()), nullptr);
    EXPECT_EQ(log.Containing("Task GetById   lesson id = 12 TaskCount == 0 !!!").size(), 1u);

    lesson->tasks.emplace();
    // Id 7 occurs twice on purpose: the lookup must return the task at index 1, not the one at
    // index 2.
    for (int id : {4, 7, 7})
    {
        auto task = std::make_unique<Task>();
        task->taskId = id;
        lesson->tasks->push_back(std::move(task));
    }
    EXPECT_EQ(Task::GetById(7, lesson.get()), (*lesson->tasks)[1].get());
    EXPECT_EQ(Task::GetById(9, lesson.get()), nullptr);
}

} // namespace
} // namespace pelluvia::test
