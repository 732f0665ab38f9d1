#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskSort;

// Builds the sort screen.
class TaskSortBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskSort& t);
};

} // namespace pelluvia
