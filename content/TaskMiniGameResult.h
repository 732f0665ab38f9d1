#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "mini_game" task: the common keys only, with an empty "result" object. Built by
// the mini-game launcher.
class TaskMiniGameResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
