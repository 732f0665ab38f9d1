/*
 * Gives a sort task its screen: Init passes ScreenFor to InitForModel, which needs nothing from
 * the model's items.
 */
#include "content/tasks/TaskSortBehaviour.h"

#include "content/tasks/TaskSort.h"

namespace pelluvia
{

void TaskSortBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskSortBehaviour::ScreenFor(const TaskSort&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Sort/TaskSort", "TaskSort");
}

} // namespace pelluvia
