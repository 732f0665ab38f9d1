#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskImage;

// Builds the picture screen.
class TaskImageBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskImage& t);
};

} // namespace pelluvia
