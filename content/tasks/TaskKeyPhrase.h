#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// The model of "key_phrase" tasks: the common keys only.
class TaskKeyPhrase final : public Task
{
};

} // namespace pelluvia
