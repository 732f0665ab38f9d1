/*
 * Picks the dot-drawing or the colouring screen from the model's view.
 */
#include "content/tasks/TaskColorizeImageBehaviour.h"

#include "content/tasks/TaskColorizeImage.h"

namespace pelluvia
{

void TaskColorizeImageBehaviour::Init()
{
    // The cast gives null when the current task is of another type, and the error screen is built
    // instead. The base Init runs after the screen is built.
    const auto* model = dynamic_cast<const TaskColorizeImage*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskColorizeImageBehaviour::ScreenFor(const TaskColorizeImage& t)
{
    if (t.view == TaskColorizeImage::View::ByDots)
        return ScreenChoice::WithScreen("TaskDrawByDotsScript", "TaskDrawByDots");
    return ScreenChoice::FromTemplate("Prefabs/Tasks/ColorizeImage/TaskColorizeImage", "TaskColorizeImages");
}

} // namespace pelluvia
