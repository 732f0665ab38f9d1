#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskFillBlanks.h"

namespace pelluvia
{

// Builds the fill-in screen, or the text reader.
class TaskFillBlanksBehaviour final : public ModelScreenBehaviour<TaskFillBlanks, TaskFillBlanksBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskFillBlanks& t);
};

} // namespace pelluvia
