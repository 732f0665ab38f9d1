#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskUnjumble.h"

namespace pelluvia
{

// Builds the unjumble screen of its variant.
class TaskUnjumbleBehaviour final : public ModelScreenBehaviour<TaskUnjumble, TaskUnjumbleBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskUnjumble& t);
};

} // namespace pelluvia
