#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskUnjumble;

// Builds the unjumble screen of its variant.
class TaskUnjumbleBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskUnjumble& t);
};

} // namespace pelluvia
