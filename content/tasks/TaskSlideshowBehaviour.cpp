/*
 * Gives a slideshow task its screen: Init passes ScreenFor to InitForModel, and the same prefab is
 * chosen whatever the slides.
 */
#include "content/tasks/TaskSlideshowBehaviour.h"

#include "content/tasks/TaskSlideshow.h"

namespace pelluvia
{

void TaskSlideshowBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskSlideshowBehaviour::ScreenFor(const TaskSlideshow&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Slideshow/TaskSlideshow", "TaskSlideshow");
}

} // namespace pelluvia
