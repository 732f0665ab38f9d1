/*
 * Registers a chooser with the base behaviour; the chooser gives every bubble task the same prefab
 * template.
 */
#include "content/tasks/TaskBubbleBehaviour.h"

#include "content/tasks/TaskBubble.h"

namespace pelluvia
{

void TaskBubbleBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskBubbleBehaviour::ScreenFor(const TaskBubble&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Bubble/TaskBubble", "TaskBubble");
}

} // namespace pelluvia
