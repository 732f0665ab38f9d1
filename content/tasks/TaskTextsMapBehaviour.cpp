/*
 * Shows a texts-map task on the general text screen: Init passes ScreenFor to InitForModel, and
 * the model's content is ignored.
 */
#include "content/tasks/TaskTextsMapBehaviour.h"

#include "content/tasks/TaskTextsMap.h"

namespace pelluvia
{

void TaskTextsMapBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskTextsMapBehaviour::ScreenFor(const TaskTextsMap&)
{
    return ScreenChoice::WithScreen("TaskTextScript", "TaskTextMap");
}

} // namespace pelluvia
