#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

// Builds the mini-game launcher.
class TaskMiniGameBehaviour final : public ModelScreenBehaviour<TaskMiniGame, TaskMiniGameBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskMiniGame& t);
    // False, logged, for a task with nothing to do: its error screen shows instead.
    static bool Playable(const TaskMiniGame& t);
};

} // namespace pelluvia
