/*
 * Sends a fill-in task to the text reader script when textReader is set, and otherwise to the
 * fill-in template.
 */
#include "content/TaskFillBlanksBehaviour.h"

#include "content/tasks/TaskFillBlanks.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskFillBlanksBehaviour::ScreenFor(const TaskFillBlanks& t)
{
    if (t.textReader) return ScreenChoice::WithScreen("TaskTextReaderScript", "TaskTextReader");
    return ScreenChoice::FromTemplate("Prefabs/Tasks/FillBlanks/TaskFillBlanks", "TaskFillBlanks");
}

} // namespace pelluvia
