/*
 * Picks the mini-game launcher by screen class name; the choice is the same whatever the task
 * holds.
 */
#include "content/TaskMiniGameBehaviour.h"

#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMiniGameBehaviour::ScreenFor(const TaskMiniGame&)
{
    return ScreenChoice::WithScreen("TaskMiniGameScript", "TaskMiniGame");
}

} // namespace pelluvia
