/*
 * Chooses the chat screen when viewStr contains "chat", the same test the model's ThumbnailAlias
 * makes, so thumbnail and screen agree; otherwise the text-input template is used.
 */
#include "content/tasks/TaskInputTextBehaviour.h"

#include "content/tasks/TaskInputText.h"
#include "tasks/media/TaskChatScript.h"

namespace pelluvia
{

void TaskInputTextBehaviour::Init()
{
    InitForModel(&ScreenFor);
}

TaskBehaviour::ScreenChoice TaskInputTextBehaviour::ScreenFor(const TaskInputText& t)
{
    if (t.viewStr.find("chat") != std::string::npos)
        return ScreenChoice::WithScreen("TaskChatScript", "TaskChat",
                                        static_cast<int>(TaskChatScript::ChatType::InputText));
    return ScreenChoice::FromTemplate("Prefabs/Tasks/InputText/TaskInputText", "TaskInputText");
}

} // namespace pelluvia
