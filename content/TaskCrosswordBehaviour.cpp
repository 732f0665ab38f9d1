#include "content/TaskCrosswordBehaviour.h"

#include "app/Dbg.h"
#include "content/tasks/TaskCrossword.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskCrosswordBehaviour::ScreenFor(const TaskCrossword&)
{
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "TaskCrossword");
}

bool TaskCrosswordBehaviour::Playable(const TaskCrossword& t)
{
    // A board without words has nothing to fill in and could never be finished.
    if (!t.vcwData.empty() || !t.hcwData.empty()) return true;
    Dbg::LogWarning("Crossword task " + std::to_string(t.taskId) + " has no words; its error screen shows.");
    return false;
}

} // namespace pelluvia
