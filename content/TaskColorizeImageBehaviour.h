#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskColorizeImage.h"

namespace pelluvia
{

// Builds the colouring screen, or the dot-to-dot screen.
class TaskColorizeImageBehaviour final
    : public ModelScreenBehaviour<TaskColorizeImage, TaskColorizeImageBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskColorizeImage& t);
};

} // namespace pelluvia
