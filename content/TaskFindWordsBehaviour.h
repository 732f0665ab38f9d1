#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskFindWords.h"

namespace pelluvia
{

// Builds the word-search, reveal-text or chat screen.
class TaskFindWordsBehaviour final : public ModelScreenBehaviour<TaskFindWords, TaskFindWordsBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskFindWords& t);
};

} // namespace pelluvia
