#include "content/TaskBubbleBehaviour.h"

#include "content/tasks/TaskBubble.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskBubbleBehaviour::ScreenFor(const TaskBubble&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Bubble/TaskBubble", "TaskBubble");
}

} // namespace pelluvia
