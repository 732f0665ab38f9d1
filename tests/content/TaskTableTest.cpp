/*
 * Checks that a task type string leads to the classes its row of the task table names. The table
 * file is expanded through a row macro into an array of runtime type ids, and one parameterized
 * test runs for each row. The test asks the factories for the model, the behaviour and the result
 * of the type string and compares their dynamic types with the row. Empty marker structs fill the
 * places where a row has no such class, and the test turns them into the null pointer or the error
 * behaviour it then expects.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/TaskAnimatedStoryBehaviour.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/TaskBubbleBehaviour.h"
#include "content/TaskBubbleResult.h"
#include "content/TaskChatResult.h"
#include "content/TaskChooseAnswersBehaviour.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/TaskClassifyBehaviour.h"
#include "content/TaskClassifyResult.h"
#include "content/TaskColorizeImageBehaviour.h"
#include "content/TaskColorizeImageResult.h"
#include "content/TaskCrosswordBehaviour.h"
#include "content/TaskCrosswordResult.h"
#include "content/TaskDummyBehaviour.h"
#include "content/TaskErrorBehaviour.h"
#include "content/TaskFillBlanksBehaviour.h"
#include "content/TaskFillBlanksResult.h"
#include "content/TaskFindWordsBehaviour.h"
#include "content/TaskFindWordsResult.h"
#include "content/TaskFirstLetterBehaviour.h"
#include "content/TaskFirstLetterResult.h"
#include "content/TaskImageBehaviour.h"
#include "content/TaskImageResult.h"
#include "content/TaskInputTextBehaviour.h"
#include "content/TaskInputTextResult.h"
#include "content/TaskKeyPhraseBehaviour.h"
#include "content/TaskMapBehaviour.h"
#include "content/TaskMapResult.h"
#include "content/TaskMarkWordsBehaviour.h"
#include "content/TaskMarkWordsResult.h"
#include "content/TaskMatchBehaviour.h"
#include "content/TaskMatchResult.h"
#include "content/TaskMemorizeKeyVerseBehaviour.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "content/TaskMiniGameBehaviour.h"
#include "content/TaskMiniGameResult.h"
#include "content/TaskResultFactory.h"
#include "content/TaskSlideshowBehaviour.h"
#include "content/TaskSlideshowResult.h"
#include "content/TaskSortBehaviour.h"
#include "content/TaskSortResult.h"
#include "content/TaskTextsMapBehaviour.h"
#include "content/TaskTextsMapResult.h"
#include "content/TaskUnjumbleBehaviour.h"
#include "content/TaskUnjumbleResult.h"
#include "content/TaskVideoBehaviour.h"
#include "content/TaskVideoResult.h"
#include "content/TaskWebPageBehaviour.h"
#include "content/TaskWriteFirstLetterBehaviour.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskAnimation.h"
#include "content/tasks/TaskAudio.h"
#include "content/tasks/TaskBubble.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskClassify.h"
#include "content/tasks/TaskColorizeImage.h"
#include "content/tasks/TaskColorizePhrase.h"
#include "content/tasks/TaskCrossword.h"
#include "content/tasks/TaskDrawImage.h"
#include "content/tasks/TaskDummy.h"
#include "content/tasks/TaskError.h"
#include "content/tasks/TaskFillBlanks.h"
#include "content/tasks/TaskFinalScreen.h"
#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskFirstLetter.h"
#include "content/tasks/TaskImage.h"
#include "content/tasks/TaskInputText.h"
#include "content/tasks/TaskKeyPhrase.h"
#include "content/tasks/TaskMap.h"
#include "content/tasks/TaskMarkWords.h"
#include "content/tasks/TaskMatch.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "content/tasks/TaskMiniGame.h"
#include "content/tasks/TaskSeaBattle.h"
#include "content/tasks/TaskSlideshow.h"
#include "content/tasks/TaskSort.h"
#include "content/tasks/TaskTextsMap.h"
#include "content/tasks/TaskUnjumble.h"
#include "content/tasks/TaskVideo.h"
#include "content/tasks/TaskWriteFirstLetter.h"
#include "content/tasks/TaskType.h"
#include "content/tasks/TaskWithResult.h"
#include "tests/support/FrameDriver.h"

#include "engine/core/Object.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace pelluvia::test
{
namespace
{

// The markers are types of their own so that a table row can fill its typeid columns. No factory
// can return one, so meeting a marker in a row means that nothing of that kind is expected.
struct NoModel final
{
};
struct NoBehaviour final
{
};
struct NoResult final
{
};

// The screen key the behaviour picks for a fresh model; nullopt for a behaviour that does not
// pick its screen from the model (web pages, the error screen, none).
template <class Model, class Behaviour>
std::optional<std::string> FreshScreen()
{
    // The branch not taken is discarded at compile time, so a Behaviour without ScreenFor still
    // compiles here. Model needs a default constructor only for the first branch.
    if constexpr (requires(const Model& model) { Behaviour::ScreenFor(model); })
        return Behaviour::ScreenFor(Model{}).key;
    else
        return std::nullopt;
}

struct Row
{
    std::string_view type;
    // A type_index can be copied, which std::type_info cannot, and the rows are copied into the
    // test parameters.
    std::type_index model;
    std::type_index behaviour;
    std::type_index result;
    std::string_view screen;
    // A plain pointer hides which Model and Behaviour the function was made for, so rows of
    // different classes fit in one array.
    std::optional<std::string> (*freshScreen)();
};

// The macro has to be defined before the include that expands it. It accepts all eight columns of
// a row and drops view, thumbnail and traits, which this test does not check.
const Row rows[] = {
#define PEL_TASK_ROW(type, view, Model, Behaviour, Result, screen, thumbnail, traits)                        \
    {type, typeid(Model), typeid(Behaviour), typeid(Result), screen, &FreshScreen<Model, Behaviour>},
#include "content/tasks/TaskTable.inc"
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing row would show as raw bytes.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << '"' << row.type << '"';
}

class TaskTableTest : public TaskTest, public ::testing::WithParamInterface<Row>
{
protected:
    ::test::FrameDriver driver;
};

TEST_P(TaskTableTest, TypeStringMakesTheRowsModelBehaviourAndResult)
{
    const Row& row = GetParam();
    // A type the lookup does not know ends the row here, before the factories are asked.
    ASSERT_NE(TaskType::Find(row.type), nullptr);

    const std::unique_ptr<Task> model = Task::CreateForType(row.type);
    // typeid on a dereferenced null pointer throws std::bad_typeid. A missing object is therefore
    // mapped to typeid(void), which no class equals, so the check fails plainly instead of ending
    // in an exception.
    if (row.model == typeid(NoModel))
        EXPECT_EQ(model, nullptr);
    else
        EXPECT_EQ(model ? std::type_index(typeid(*model)) : std::type_index(typeid(void)), row.model);

    engine::Object& holder = driver.world.CreateObject("Task");
    TaskBehaviour& behaviour = TaskBehaviour::AddForType(holder, row.type);
    // A type without a behaviour of its own gets the error behaviour.
    const std::type_index expectedBehaviour =
        row.behaviour == typeid(NoBehaviour) ? std::type_index(typeid(TaskErrorBehaviour)) : row.behaviour;
    // The behaviour comes back as a reference, so there is no null case and typeid reads its
    // dynamic type directly.
    EXPECT_EQ(std::type_index(typeid(behaviour)), expectedBehaviour);

    const std::unique_ptr<TaskResult> result = TaskResultFactory::Create(row.type);
    if (row.result == typeid(NoResult))
        EXPECT_EQ(result, nullptr);
    else
        EXPECT_EQ(result ? std::type_index(typeid(*result)) : std::type_index(typeid(void)), row.result);

    // For a behaviour that picks no screen the pointer yields nullopt, and the fallback text has
    // to equal the row's screen column.
    EXPECT_EQ(row.freshScreen().value_or(""), row.screen);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, TaskTableTest, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             // GoogleTest wants test names that are unique and not empty, so an
                             // empty type string gets a name of its own. The other type strings
                             // become names as they are and may hold only letters, digits and
                             // underscores.
                             return param.param.type.empty() ? std::string("bare")
                                                             : std::string(param.param.type);
                         });

} // namespace
} // namespace pelluvia::test
