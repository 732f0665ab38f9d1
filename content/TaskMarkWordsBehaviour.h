#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMarkWords.h"

namespace pelluvia
{

// Builds the mark-words screen, or its colouring form.
class TaskMarkWordsBehaviour final : public ModelScreenBehaviour<TaskMarkWords, TaskMarkWordsBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskMarkWords& t);
};

} // namespace pelluvia
