#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskFillBlanks;

// Builds the fill-in screen, or the text reader.
class TaskFillBlanksBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskFillBlanks& t);
};

} // namespace pelluvia
