/*
 * Maps the view of a find-words task to one of three script screens.
 */
#include "content/TaskFindWordsBehaviour.h"

#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskChatTypes.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskFindWordsBehaviour::ScreenFor(const TaskFindWords& t)
{
    switch (t.view)
    {
    case TaskFindWords::View::RevealText:
        return ScreenChoice::WithScreen("TaskRevealTextScript", "TaskRevealText");
    case TaskFindWords::View::Chat:
        // TaskInputTextBehaviour uses this chat script too; the chat type passed as an int tells
        // the two uses apart.
        return ScreenChoice::WithScreen("TaskChatScript", "TaskFindWords_Chat",
                                        static_cast<int>(TaskChatTypes::ChatType::FindWords));
    // Both word-search views share the screen returned after the switch.
    case TaskFindWords::View::FindWords:
    case TaskFindWords::View::FindWordsAngled:
        break;
    }
    return ScreenChoice::WithScreen("TaskFindWordsScript", "TaskFindWords");
}

} // namespace pelluvia
