#pragma once

#include "tasks/framework/TaskScript.h"

namespace pelluvia
{

// The screen of a task that could not be read (TaskError) or whose type has no screen. It
// shows "Task loaded with error!" (in developer mode the task's own title and description)
// and never binds or runs the task, so the load watchdog ends it with the error dialog and the
// lesson moves on.
class TaskErrorScript final : public TaskScript
{
public:
    static constexpr const char* defaultTitle = "Task loaded with error!";

    void Start() override;
};

} // namespace pelluvia
