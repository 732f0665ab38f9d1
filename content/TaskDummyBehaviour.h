#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskDummy.h"

namespace pelluvia
{

// Builds the dummy task screen.
class TaskDummyBehaviour final : public ModelScreenBehaviour<TaskDummy, TaskDummyBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskDummy& t);
};

} // namespace pelluvia
