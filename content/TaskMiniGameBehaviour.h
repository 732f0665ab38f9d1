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
};

} // namespace pelluvia
