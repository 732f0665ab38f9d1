/*
 * Gives every dummy task the same script-built screen, whatever its data.
 */
#include "content/TaskDummyBehaviour.h"

#include "content/tasks/TaskDummy.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskDummyBehaviour::ScreenFor(const TaskDummy&)
{
    return ScreenChoice::WithScreen("TaskDummyScript", "TaskDummy");
}

} // namespace pelluvia
