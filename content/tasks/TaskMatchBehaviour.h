#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskMatch;

// Builds the sticker or the default match screen.
class TaskMatchBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskMatch& t);
};

} // namespace pelluvia
