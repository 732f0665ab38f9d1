#include "content/tasks/TaskDummyBehaviour.h"

#include "content/tasks/TaskDummy.h"

namespace pelluvia
{

void TaskDummyBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskDummy*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskDummyBehaviour::ScreenFor(const TaskDummy&)
{
    return ScreenChoice::WithScreen("TaskDummyScript", "TaskDummy");
}

} // namespace pelluvia
