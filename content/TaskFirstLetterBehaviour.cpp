/*
 * Gives every first-letter task the same prefab template, without looking at the task's data.
 */
#include "content/TaskFirstLetterBehaviour.h"

#include "content/tasks/TaskFirstLetter.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskFirstLetterBehaviour::ScreenFor(const TaskFirstLetter&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/FirstLetter/TaskFirstLetter", "TaskFirstLetter");
}

} // namespace pelluvia
