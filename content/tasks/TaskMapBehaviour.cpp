#include "content/tasks/TaskMapBehaviour.h"

#include "content/tasks/TaskMap.h"

namespace pelluvia
{

void TaskMapBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskMap*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskMapBehaviour::ScreenFor(const TaskMap&)
{
    return ScreenChoice::WithScreen("TaskMapScript", "TaskMap");
}

} // namespace pelluvia
