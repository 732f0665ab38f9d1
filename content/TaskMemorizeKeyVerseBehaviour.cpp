/*
 * Picks the script for a key-verse task by its view; all four choices share one object name and
 * differ only in the script.
 */
#include "content/TaskMemorizeKeyVerseBehaviour.h"

#include "content/tasks/TaskMemorizeKeyVerse.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskMemorizeKeyVerseBehaviour::ScreenFor(const TaskMemorizeKeyVerse& t)
{
    switch (t.view)
    {
    case TaskMemorizeKeyVerse::View::Seabattle:
        return ScreenChoice::WithScreen("TaskSeaBattleScript", "TaskMemorizeKeyVerse");
    case TaskMemorizeKeyVerse::View::FollowArrows:
        return ScreenChoice::WithScreen("TaskMemorizeKeyVerseArrowScript", "TaskMemorizeKeyVerse");
    case TaskMemorizeKeyVerse::View::Phrase:
        return ScreenChoice::WithScreen("TaskMemorizeKeyVersePhraseScript", "TaskMemorizeKeyVerse");
    // Default leaves the switch for the plain script below, as would a view value with no case
    // here.
    case TaskMemorizeKeyVerse::View::Default:
        break;
    }
    return ScreenChoice::WithScreen("TaskMemorizeKeyVerseScript", "TaskMemorizeKeyVerse");
}

} // namespace pelluvia
