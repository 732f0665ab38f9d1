/*
 * Init passes ScreenFor to InitForModel; every dummy task gets the same script screen.
 */
#include "content/tasks/TaskDummyBehaviour.h"

#include "content/tasks/TaskDummy.h"

namespace pelluvia
{

void TaskDummyBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskDummyBehaviour::ScreenFor(const TaskDummy&)
{
    return ScreenChoice::WithScreen("TaskDummyScript", "TaskDummy");
}

} // namespace pelluvia
