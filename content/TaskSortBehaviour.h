#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskSort.h"

namespace pelluvia
{

// Builds the sort screen.
class TaskSortBehaviour final : public ModelScreenBehaviour<TaskSort, TaskSortBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskSort& t);
};

} // namespace pelluvia
