/*
 * Chooses between the text reader and the fill-in screen by the model's textReader flag.
 */
#include "content/tasks/TaskFillBlanksBehaviour.h"

#include "content/tasks/TaskFillBlanks.h"

namespace pelluvia
{

void TaskFillBlanksBehaviour::Init()
{
    // Null for a task of another type, which leads to the error screen.
    const auto* model = dynamic_cast<const TaskFillBlanks*>(CurrentTask());
    BuildScreen(model ? ScreenFor(*model) : ScreenChoice::ErrorScreen());
    TaskBehaviour::Init();
}

TaskBehaviour::ScreenChoice TaskFillBlanksBehaviour::ScreenFor(const TaskFillBlanks& t)
{
    if (t.textReader) return ScreenChoice::WithScreen("TaskTextReaderScript", "TaskTextReader");
    return ScreenChoice::FromTemplate("Prefabs/Tasks/FillBlanks/TaskFillBlanks", "TaskFillBlanks");
}

} // namespace pelluvia
