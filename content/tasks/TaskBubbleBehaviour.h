#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskBubble;

// Builds the speech-bubble screen.
class TaskBubbleBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskBubble& t);
};

} // namespace pelluvia
