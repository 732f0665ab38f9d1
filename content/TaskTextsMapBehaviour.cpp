/*
 * Picks the text screen by class name, without reading anything from the task.
 */
#include "content/TaskTextsMapBehaviour.h"

#include "content/tasks/TaskTextsMap.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskTextsMapBehaviour::ScreenFor(const TaskTextsMap&)
{
    return ScreenChoice::WithScreen("TaskTextScript", "TaskTextMap");
}

} // namespace pelluvia
