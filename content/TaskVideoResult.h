#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "video" task: the common keys only, with an empty "result" object. Built by
// the video task screen.
class TaskVideoResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
