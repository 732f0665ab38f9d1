#include "content/tasks/TaskImageBehaviour.h"

#include "content/tasks/TaskImage.h"

namespace pelluvia
{

void TaskImageBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskImage*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskImageBehaviour::ScreenFor(const TaskImage&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Image/TaskImage", "TaskImage");
}

} // namespace pelluvia
