#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// Base of the task models whose result counts in the lesson result.
class TaskWithResult : public Task
{
public:
    bool HasResult() const override { return true; }
};

} // namespace pelluvia
