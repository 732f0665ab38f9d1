/*
 * Init passes ScreenFor to InitForModel; the screen choice is the same for every crossword, so the
 * model is ignored.
 */
#include "content/tasks/TaskCrosswordBehaviour.h"

#include "content/tasks/TaskCrossword.h"

namespace pelluvia
{

void TaskCrosswordBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskCrosswordBehaviour::ScreenFor(const TaskCrossword&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "TaskCrossword");
}

} // namespace pelluvia
