/*
 * Chooses between two match templates by the task's view text; anything but the three exact names
 * gets the default one.
 */
#include "content/TaskMatchBehaviour.h"

#include "content/tasks/TaskMatch.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMatchBehaviour::ScreenFor(const TaskMatch& t)
{
    if (t.view == "stickers" || t.view == "puzzle" || t.view == "images")
        return ScreenChoice::FromTemplate("Prefabs/Tasks/Match/TaskMatchStickers", "TaskMatch");
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Match/TaskMatchDefault", "TaskMatch");
}

} // namespace pelluvia
