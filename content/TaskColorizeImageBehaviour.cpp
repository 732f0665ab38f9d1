/*
 * Chooses the dot-to-dot script screen for the ByDots view and the colouring template for every
 * other view.
 */
#include "content/TaskColorizeImageBehaviour.h"

#include "content/tasks/TaskColorizeImage.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskColorizeImageBehaviour::ScreenFor(const TaskColorizeImage& t)
{
    if (t.view == TaskColorizeImage::View::ByDots)
        return ScreenChoice::WithScreen("TaskDrawByDotsScript", "TaskDrawByDots");
    // The second name ends in "s", unlike the prefab's.
    return ScreenChoice::FromTemplate("Prefabs/Tasks/ColorizeImage/TaskColorizeImage", "TaskColorizeImages");
}

} // namespace pelluvia
