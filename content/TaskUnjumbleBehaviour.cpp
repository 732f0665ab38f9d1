/*
 * Chooses the unjumble screen from the task's view: the code lock is named by screen class, the
 * others by template path.
 */
#include "content/TaskUnjumbleBehaviour.h"

#include "content/tasks/TaskUnjumble.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskUnjumbleBehaviour::ScreenFor(const TaskUnjumble& t)
{
    switch (t.unjumble)
    {
    case TaskUnjumble::UnjumbleView::Words:
        return ScreenChoice::FromTemplate("Prefabs/Tasks/Unjumble/TaskUnjumbleWords", "TaskUnjumbleWords");
    case TaskUnjumble::UnjumbleView::Traffic:
        return ScreenChoice::FromTemplate("Prefabs/Tasks/Unjumble/TaskUnjumbleLettersTraffic",
                                          "TaskUnjumbleLettersTraffic");
    case TaskUnjumble::UnjumbleView::Codelock:
        return ScreenChoice::WithScreen("TaskUnjumbleCodelockScript", "TaskUnjumbleCodeLock");
    // Letters and Images share the letter screen below, as does a value outside the enum. With no
    // default label, compilers can warn when a new view is not handled.
    case TaskUnjumble::UnjumbleView::Letters:
    case TaskUnjumble::UnjumbleView::Images:
        break;
    }
    return ScreenChoice::FromTemplate("Prefabs/Tasks/Unjumble/TaskUnjumbleLetters", "TaskUnjumbleLetters");
}

} // namespace pelluvia
