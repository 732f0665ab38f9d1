#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskMiniGame;

// Builds the mini-game launcher.
class TaskMiniGameBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskMiniGame& t);
};

} // namespace pelluvia
