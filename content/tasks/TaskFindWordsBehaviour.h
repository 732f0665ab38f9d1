#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskFindWords;

// Builds the word-search, reveal-text or chat screen.
class TaskFindWordsBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskFindWords& t);
};

} // namespace pelluvia
