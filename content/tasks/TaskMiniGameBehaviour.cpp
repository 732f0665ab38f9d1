/*
 * Gives a mini-game task its launcher screen: Init passes ScreenFor to InitForModel, and the
 * choice ignores the model's content.
 */
#include "content/tasks/TaskMiniGameBehaviour.h"

#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

void TaskMiniGameBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskMiniGameBehaviour::ScreenFor(const TaskMiniGame&)
{
    return ScreenChoice::WithScreen("TaskMiniGameScript", "TaskMiniGame");
}

} // namespace pelluvia
