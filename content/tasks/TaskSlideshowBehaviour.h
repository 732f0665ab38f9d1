#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskSlideshow;

// Builds the slideshow screen.
class TaskSlideshowBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskSlideshow& t);
};

} // namespace pelluvia
