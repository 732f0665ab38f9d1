/*
 * Picks the slideshow screen by its template path; the choice is the same for every slideshow
 * task.
 */
#include "content/TaskSlideshowBehaviour.h"

#include "content/tasks/TaskSlideshow.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskSlideshowBehaviour::ScreenFor(const TaskSlideshow&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Slideshow/TaskSlideshow", "TaskSlideshow");
}

} // namespace pelluvia
