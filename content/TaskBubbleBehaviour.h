#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskBubble.h"

namespace pelluvia
{

// Builds the speech-bubble screen.
class TaskBubbleBehaviour final : public ModelScreenBehaviour<TaskBubble, TaskBubbleBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskBubble& t);
};

} // namespace pelluvia
