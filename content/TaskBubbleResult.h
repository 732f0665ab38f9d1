#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "bubble" task: the common keys only, with an empty "result" object. Built by
// the bubble task screen.
class TaskBubbleResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
