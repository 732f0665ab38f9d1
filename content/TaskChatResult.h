#pragma once

#include "content/TaskResult.h"

namespace pelluvia
{

// Result of a "chat" task: the common keys only, with an empty "result" object. Built by
// the chat screen.
class TaskChatResult final : public TaskResult
{
public:
    using TaskResult::TaskResult;
};

} // namespace pelluvia
