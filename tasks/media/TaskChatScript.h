#pragma once

namespace pelluvia
{

// The chat-like task screen. Only the chat kinds that the task behaviours hand it are here so
// far; the screen comes with the media-task work.
class TaskChatScript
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
