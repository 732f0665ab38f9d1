#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskInputText.h"

namespace pelluvia
{

// Builds the text-input screen, or the chat screen.
class TaskInputTextBehaviour final : public ModelScreenBehaviour<TaskInputText, TaskInputTextBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskInputText& t);
};

} // namespace pelluvia
