#pragma once

#include "content/tasks/Task.h"

#include <string>

namespace pelluvia
{

// The model that stands in for a task that could not be created or read. The list reader
// fills Task::title with what failed and `description` with the failure message and trace;
// its type is "error". The error screen shows both in developer mode.
class TaskError final : public Task
{
public:
    std::u16string description;
};

} // namespace pelluvia
