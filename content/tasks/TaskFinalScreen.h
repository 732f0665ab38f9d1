#pragma once

#include "content/tasks/Task.h"

#include <string>

namespace pelluvia
{

// The model of "final_screen" tasks. No screen of its own exists: such a task shows the
// error screen.
class TaskFinalScreen final : public Task
{
public:
    bool UpdateFromJson(const engine::Json& node) override;

    std::u16string text;
};

} // namespace pelluvia
