#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "slideshow" task: the common keys only, with an empty "result" object. Built by
// the slideshow screen.
class TaskSlideshowResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
