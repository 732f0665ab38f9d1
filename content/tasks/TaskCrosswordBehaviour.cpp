#include "content/tasks/TaskCrosswordBehaviour.h"

#include "content/tasks/TaskCrossword.h"

namespace pelluvia
{

void TaskCrosswordBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskCrossword*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskCrosswordBehaviour::ScreenFor(const TaskCrossword&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "TaskCrossword");
}

} // namespace pelluvia
