#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskInputText;

// Builds the text-input screen, or the chat screen.
class TaskInputTextBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskInputText& t);
};

} // namespace pelluvia
