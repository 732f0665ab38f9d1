/*
 * Sends input-text tasks to the chat script or the input template.
 */
#include "content/TaskInputTextBehaviour.h"

#include "content/tasks/TaskInputText.h"
#include "content/tasks/TaskChatTypes.h"

namespace pelluvia
{

TaskBehaviour::ScreenChoice TaskInputTextBehaviour::ScreenFor(const TaskInputText& t)
{
    // A case-sensitive substring test: "group_chat" opens the chat, "Chat" does not.
    if (t.viewStr.find("chat") != std::string::npos)
        return ScreenChoice::WithScreen("TaskChatScript", "TaskChat",
                                        static_cast<int>(TaskChatTypes::ChatType::InputText));
    return ScreenChoice::FromTemplate("Prefabs/Tasks/InputText/TaskInputText", "TaskInputText");
}

} // namespace pelluvia
