#pragma once

#include "content/tasks/TaskWithResult.h"

namespace pelluvia
{

// The model of "sea_battle" tasks: the common keys only.
class TaskSeaBattle final : public TaskWithResult
{
};

} // namespace pelluvia
