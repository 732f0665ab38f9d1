#include "content/tasks/TaskBubbleBehaviour.h"

#include "content/tasks/TaskBubble.h"

namespace pelluvia
{

void TaskBubbleBehaviour::Init()
{
    const auto* model = dynamic_cast<const TaskBubble*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskBubbleBehaviour::ScreenFor(const TaskBubble&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Bubble/TaskBubble", "TaskBubble");
}

} // namespace pelluvia
