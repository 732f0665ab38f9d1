#include "content/tasks/TaskTextsMapBehaviour.h"

#include "content/tasks/TaskTextsMap.h"

namespace pelluvia
{

void TaskTextsMapBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskTextsMap*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskTextsMapBehaviour::ScreenFor(const TaskTextsMap&)
{
    return ScreenChoice::WithScreen("TaskTextScript", "TaskTextMap");
}

} // namespace pelluvia
