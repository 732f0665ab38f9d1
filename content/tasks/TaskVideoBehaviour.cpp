/*
 * Hands ScreenFor to the base class in Init; the choice is the same for each video task.
 */
#include "content/tasks/TaskVideoBehaviour.h"

#include "content/tasks/TaskVideo.h"

namespace pelluvia
{

void TaskVideoBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskVideoBehaviour::ScreenFor(const TaskVideo&)
{
    return ScreenChoice::WithScreen("TaskVideoScript", "TaskVideo");
}

} // namespace pelluvia
