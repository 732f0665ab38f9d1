#include "content/tasks/TaskImageBehaviour.h"

#include "content/tasks/TaskImage.h"

namespace pelluvia
{

void TaskImageBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskImageBehaviour::ScreenFor(const TaskImage&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Image/TaskImage", "TaskImage");
}

} // namespace pelluvia
