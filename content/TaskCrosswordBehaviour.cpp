#include "content/TaskCrosswordBehaviour.h"

#include "content/tasks/TaskCrossword.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskCrosswordBehaviour::ScreenFor(const TaskCrossword&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "TaskCrossword");
}

} // namespace pelluvia
