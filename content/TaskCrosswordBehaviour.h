#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskCrossword.h"

namespace pelluvia
{

// Builds the crossword screen.
class TaskCrosswordBehaviour final : public ModelScreenBehaviour<TaskCrossword, TaskCrosswordBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskCrossword& t);
};

} // namespace pelluvia
