/*
 * Picks the video screen by class name; the task's content plays no part.
 */
#include "content/TaskVideoBehaviour.h"

#include "content/tasks/TaskVideo.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskVideoBehaviour::ScreenFor(const TaskVideo&)
{
    return ScreenChoice::WithScreen("TaskVideoScript", "TaskVideo");
}

} // namespace pelluvia
