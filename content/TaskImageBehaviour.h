#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskImage.h"

namespace pelluvia
{

// Builds the picture screen.
class TaskImageBehaviour final : public ModelScreenBehaviour<TaskImage, TaskImageBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskImage& t);
};

} // namespace pelluvia
