#pragma once

#include "engine/core/ClassRegistry.h"

namespace pelluvia
{

class Task;

// The task model classes by full class name ("Pelluvia.Models.Tasks.TaskCrossword"), built
// once from the task table (TaskTable.inc). Task's factory is the user.
class TaskRegistry final
{
public:
    TaskRegistry() = delete;

    static const engine::ClassRegistry<Task>& Models();
};

} // namespace pelluvia
