#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskDummy;

// Builds the dummy task screen.
class TaskDummyBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskDummy& t);
};

} // namespace pelluvia
