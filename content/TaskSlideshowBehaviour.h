/*
 * Connects the slideshow model to its screen; ScreenFor is static, so choosing needs no behaviour
 * object.
 */
#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskSlideshow.h"

namespace pelluvia
{

// Builds the slideshow screen.
class TaskSlideshowBehaviour final : public ModelScreenBehaviour<TaskSlideshow, TaskSlideshowBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskSlideshow& t);
};

} // namespace pelluvia
