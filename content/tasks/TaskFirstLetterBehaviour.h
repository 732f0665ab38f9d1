#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskFirstLetter;

// Builds the first-letter screen.
class TaskFirstLetterBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskFirstLetter& t);
};

} // namespace pelluvia
