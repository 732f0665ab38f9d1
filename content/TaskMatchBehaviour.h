#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMatch.h"

namespace pelluvia
{

// Builds the sticker or the default match screen.
class TaskMatchBehaviour final : public ModelScreenBehaviour<TaskMatch, TaskMatchBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskMatch& t);
};

} // namespace pelluvia
