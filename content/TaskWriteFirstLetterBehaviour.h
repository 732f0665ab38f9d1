#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskWriteFirstLetter.h"

namespace pelluvia
{

// "write_first_letter" carries only the common keys: its screen shows the task's title and a
// slate the child writes the letter on, and the task is done once something is written.
class TaskWriteFirstLetterBehaviour final
    : public ModelScreenBehaviour<TaskWriteFirstLetter, TaskWriteFirstLetterBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskWriteFirstLetter& t);
};

} // namespace pelluvia
