#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskMarkWords;

// Builds the mark-words screen, or its colouring form.
class TaskMarkWordsBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskMarkWords& t);
};

} // namespace pelluvia
