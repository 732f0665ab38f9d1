#include "content/tasks/TaskSlideshowBehaviour.h"

#include "content/tasks/TaskSlideshow.h"

namespace pelluvia
{

void TaskSlideshowBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskSlideshow*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskSlideshowBehaviour::ScreenFor(const TaskSlideshow&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Slideshow/TaskSlideshow", "TaskSlideshow");
}

} // namespace pelluvia
