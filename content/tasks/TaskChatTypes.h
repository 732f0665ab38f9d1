#pragma once

namespace pelluvia
{

// The kinds of the chat-like task screen (TaskChatScript::ChatType), which the task behaviours
// hand it as the screen variant (TaskScreens::Factory).
class TaskChatTypes
{
public:
    enum class ChatType
    {
        Default = 0,
        InputText = 1,
        ChooseAnswer = 2,
        FindWords = 3,
    };
};

} // namespace pelluvia
