/*
 * Hands ScreenFor to InitForModel; the map screen is chosen by name, without a template prefab.
 */
#include "content/tasks/TaskMapBehaviour.h"

#include "content/tasks/TaskMap.h"

namespace pelluvia
{

void TaskMapBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskMapBehaviour::ScreenFor(const TaskMap&)
{
    return ScreenChoice::WithScreen("TaskMapScript", "TaskMap");
}

} // namespace pelluvia
