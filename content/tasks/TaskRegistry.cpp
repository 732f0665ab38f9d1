/*
 * Builds the lookup from full class name to task model class by expanding the rows of
 * TaskTable.inc. A row's Model column serves twice, as the C++ type to register and, turned into
 * text, as the end of its registered name. The header of a model named in the table must therefore
 * be included here.
 */
#include "content/tasks/TaskRegistry.h"

#include "content/tasks/Task.h"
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
#include "content/tasks/TaskWithResult.h"
#include "content/tasks/TaskWriteFirstLetter.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace pelluvia
{
namespace
{

// The table's model column names the class itself; the registered name puts it in this namespace.
constexpr std::string_view modelNamespace = "Pelluvia.Models.Tasks.";
// Stops the build when Task's own prefix no longer begins with this namespace, so the two
// spellings cannot drift apart.
static_assert(Task::classNamePrefix.substr(0, modelNamespace.size()) == modelNamespace);

// Stands for the model of a row whose type has none (a result without a task of its own).
struct NoModel
{
};

template <class Model>
void Add(engine::ClassRegistry<Task>& registry, std::string_view className)
{
    // Decided at compile time: for a NoModel row the Register call is not instantiated and the row
    // adds nothing.
    if constexpr (!std::is_same_v<Model, NoModel>)
        registry.Register<Model>(std::string(modelNamespace) + std::string(className));
}

} // namespace

const engine::ClassRegistry<Task>& TaskRegistry::Models()
{
    // The lambda runs on the first call only; later calls return the same registry, so references
    // to it stay valid between calls.
    static const engine::ClassRegistry<Task> models = []
    {
        engine::ClassRegistry<Task> registry;
// A row whose Model is TaskSort becomes Add<TaskSort>(registry, "TaskSort") and registers
// "Pelluvia.Models.Tasks.TaskSort".
#define PEL_TASK_ROW(type, view, Model, Behaviour, Result, screen, thumbnail, traits)                        \
    Add<Model>(registry, #Model);
#include "content/tasks/TaskTable.inc"
        return registry;
    }();
    return models;
}

} // namespace pelluvia
