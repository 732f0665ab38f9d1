#include "content/tasks/TaskSortBehaviour.h"

#include "content/tasks/TaskSort.h"

namespace pelluvia
{

void TaskSortBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskSort*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskSortBehaviour::ScreenFor(const TaskSort&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Sort/TaskSort", "TaskSort");
}

} // namespace pelluvia
