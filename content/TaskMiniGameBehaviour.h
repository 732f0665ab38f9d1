#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

// Builds the mini-game launcher.
class TaskMiniGameBehaviour final : public ModelScreenBehaviour<TaskMiniGame, TaskMiniGameBehaviour>
{
public:
    // Always the launcher: one that names no game still shows its text and start button, and
    // its start ends the game at once as not finished.
    static ScreenChoice ScreenFor(const TaskMiniGame& t);
};

} // namespace pelluvia
