#pragma once

#include "tasks/framework/TaskScript.h"

namespace pelluvia
{

// The screen of a task whose type is not set: it binds itself and warns; never set or run, it
// is ended by the load watchdog.
class TaskDummyScript final : public TaskScript
{
public:
    void Start() override;
};

} // namespace pelluvia
