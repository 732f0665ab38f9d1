#pragma once

#include "content/tasks/Task.h"

namespace pelluvia
{

// The model of "audio" tasks: the common keys only.
class TaskAudio final : public Task
{
};

} // namespace pelluvia
