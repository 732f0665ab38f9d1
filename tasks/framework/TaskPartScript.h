#pragma once

#include "tasks/framework/TaskScript.h"

namespace pelluvia
{

// The placeholder screen of a task part: the task screen base and nothing more.
class TaskPartScript final : public TaskScript
{
};

} // namespace pelluvia
