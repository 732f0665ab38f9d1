#include "content/TaskMiniGameBehaviour.h"

#include "app/Dbg.h"
#include "content/tasks/TaskMiniGame.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMiniGameBehaviour::ScreenFor(const TaskMiniGame&)
{
    return ScreenChoice::WithScreen("TaskMiniGameScript", "TaskMiniGame");
}

bool TaskMiniGameBehaviour::Playable(const TaskMiniGame& t)
{
    // Without a game to name, the start button could load nothing.
    if (t.miniGameNameStr.find_first_not_of(" \t\r\n") != std::string::npos) return true;
    Dbg::LogWarning("Mini-game task " + std::to_string(t.taskId) + " names no game; its error screen shows.");
    return false;
}

} // namespace pelluvia
