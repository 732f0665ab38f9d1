#include "content/tasks/TaskMiniGameBehaviour.h"

#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

void TaskMiniGameBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskMiniGame*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskMiniGameBehaviour::ScreenFor(const TaskMiniGame&)
{
    return ScreenChoice::WithScreen("TaskMiniGameScript", "TaskMiniGame");
}

} // namespace pelluvia
