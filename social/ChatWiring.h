#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the chat task screen (TaskChatScript, its chat type from the behaviour's screen
// variant) with the task screens table, so chat-like tasks open it; answers the home screen's
// question for chat news (the badge shows when a public room of the user's changed since the
// last visit) and deletes the child's own task messages when a lesson is replayed. The
// subscriptions belong to the owner.
class ChatWiring final
{
public:
    ChatWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
