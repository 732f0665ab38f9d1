#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"

namespace pelluvia
{

// Builds the key-verse game of its view.
class TaskMemorizeKeyVerseBehaviour final
    : public ModelScreenBehaviour<TaskMemorizeKeyVerse, TaskMemorizeKeyVerseBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskMemorizeKeyVerse& t);
};

} // namespace pelluvia
