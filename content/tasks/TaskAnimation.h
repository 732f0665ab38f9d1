#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// The model of "animation" tasks: the common keys only.
class TaskAnimation final : public Task
{
};

} // namespace pelluvia
