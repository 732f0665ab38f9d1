/*
 * Hands ScreenFor to InitForModel; the choice is one fixed template, whatever the model holds.
 */
#include "content/tasks/TaskFirstLetterBehaviour.h"

#include "content/tasks/TaskFirstLetter.h"

namespace pelluvia
{

void TaskFirstLetterBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskFirstLetterBehaviour::ScreenFor(const TaskFirstLetter&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/FirstLetter/TaskFirstLetter", "TaskFirstLetter");
}

} // namespace pelluvia
