#pragma once

#include "content/tasks/TaskWithResult.h"

namespace pelluvia
{

// The model of "write_first_letter" tasks: the common keys only.
class TaskWriteFirstLetter final : public TaskWithResult
{
};

} // namespace pelluvia
