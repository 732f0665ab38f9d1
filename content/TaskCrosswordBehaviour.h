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
    // False, logged, for a task with nothing to do: its error screen shows instead.
    static bool Playable(const TaskCrossword& t);
};

} // namespace pelluvia
