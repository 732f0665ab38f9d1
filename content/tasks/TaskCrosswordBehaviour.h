#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskCrossword;

// Builds the crossword screen.
class TaskCrosswordBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskCrossword& t);
};

} // namespace pelluvia
