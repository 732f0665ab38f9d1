/*
 * Creates result objects from task type strings through a registry filled from the rows of the
 * task table. Create and Types both go through Registry(), so whichever is called first builds it,
 * and it stays unchanged afterwards.
 */
#include "content/TaskResultFactory.h"

#include "content/TaskAnimatedStoryResult.h"
#include "content/TaskBubbleResult.h"
#include "content/TaskChatResult.h"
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
#include "content/TaskMiniGameResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/TaskSortResult.h"
#include "content/TaskTextsMapResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/TaskVideoResult.h"

#include "engine/core/ClassRegistry.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace pelluvia
{
namespace
{
// Stands for the result of a row whose type keeps no answers.
struct NoResult
{
};

// NoResult does not derive from TaskResult, so the registration has to be dropped at compile time;
// a plain if would still instantiate Register for it.
template <class Result>
void Add(engine::ClassRegistry<TaskResult>& registry, std::string_view type)
{
    if constexpr (!std::is_same_v<Result, NoResult>) registry.Register<Result>(std::string(type));
}

const engine::ClassRegistry<TaskResult>& Registry()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static const engine::ClassRegistry<TaskResult> registry = []
    {
        engine::ClassRegistry<TaskResult> r;
// Each row becomes one Add call. Only type and Result are used, so the row's other names need no
// declaration here, but its result class must be included above.
#define PEL_TASK_ROW(type, view, Model, Behaviour, Result, screen, thumbnail, traits) Add<Result>(r, type);
#include "content/tasks/TaskTable.inc"
        return r;
    }();
    return registry;
}
} // namespace

std::unique_ptr<TaskResult> TaskResultFactory::Create(std::string_view type)
{
    return Registry().Create(type);
}

std::vector<std::string> TaskResultFactory::Types()
{
    return Registry().Names();
}

} // namespace pelluvia
