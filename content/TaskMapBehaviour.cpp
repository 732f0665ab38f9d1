/*
 * Gives every map task the same script-built screen, whatever its data.
 */
#include "content/TaskMapBehaviour.h"

#include "content/tasks/TaskMap.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMapBehaviour::ScreenFor(const TaskMap&)
{
    return ScreenChoice::WithScreen("TaskMapScript", "TaskMap");
}

} // namespace pelluvia
