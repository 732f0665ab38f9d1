/*
 * Picks the sort screen by its template path, without reading anything from the task.
 */
#include "content/TaskSortBehaviour.h"

#include "content/tasks/TaskSort.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskSortBehaviour::ScreenFor(const TaskSort&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Sort/TaskSort", "TaskSort");
}

} // namespace pelluvia
