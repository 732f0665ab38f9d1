/*
 * Picks the same pair of screen names for every task without reading the task's content.
 */
#include "content/TaskWriteFirstLetterBehaviour.h"

#include "content/tasks/TaskWriteFirstLetter.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskWriteFirstLetterBehaviour::ScreenFor(const TaskWriteFirstLetter&)
{
    return ScreenChoice::WithScreen("TaskWriteFirstLetterScript", "TaskWriteFirstLetter");
}

} // namespace pelluvia
