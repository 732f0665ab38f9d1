#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// The model of "draw_image" tasks: the common keys only.
class TaskDrawImage final : public Task
{
};

} // namespace pelluvia
