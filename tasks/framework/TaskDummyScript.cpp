/*
 * Binds the dummy screen to its task and logs a missing-type warning.
 */
#include "tasks/framework/TaskDummyScript.h"

#include "app/Dbg.h"

namespace pelluvia
{

void TaskDummyScript::Start()
{
    InitCurrentTask();
    Dbg::LogWarning("TaskDummy: Not set 'task_type' in additional Json on backend!");
}

} // namespace pelluvia
