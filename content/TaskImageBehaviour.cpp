/*
 * Gives every image task the same prefab template, whatever its data.
 */
#include "content/TaskImageBehaviour.h"

#include "content/tasks/TaskImage.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskImageBehaviour::ScreenFor(const TaskImage&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Image/TaskImage", "TaskImage");
}

} // namespace pelluvia
