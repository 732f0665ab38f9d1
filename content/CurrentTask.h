#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

class Task;

// Hands the current task model to the task screen: the lesson scene adds one to its "Task"
// object (the parent of every task screen) and sets `task` before it shows a task; the
// screen base and the behaviours read it from their object or its parent. The model belongs
// to its lesson, which outlives the task screen.
class CurrentTask final : public engine::Component
{
public:
    Task* task = nullptr;
};

} // namespace pelluvia
