#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskColorizeImage;

// Builds the colouring screen, or the dot-to-dot screen.
class TaskColorizeImageBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskColorizeImage& t);
};

} // namespace pelluvia
