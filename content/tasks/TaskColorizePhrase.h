#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// The model of "colorize_phrase" tasks: the common keys only.
class TaskColorizePhrase final : public Task
{
};

} // namespace pelluvia
