/*
 * Chooses the colouring script for the Colorize view, under the default object name, and the
 * mark-words template for other views.
 */
#include "content/TaskMarkWordsBehaviour.h"

#include "content/tasks/TaskMarkWords.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMarkWordsBehaviour::ScreenFor(const TaskMarkWords& t)
{
    if (t.view == TaskMarkWords::View::Colorize)
        return ScreenChoice::WithScreen("TaskMarkWordsColorizeScript", std::string(defaultObjectName));
    return ScreenChoice::FromTemplate("Prefabs/Tasks/MarkWords/TaskMarkWords", "TaskMarkWords");
}

} // namespace pelluvia
