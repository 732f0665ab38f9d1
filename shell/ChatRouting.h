#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class ChatList;
class ChatRoom;
class DBChatRoom;
class Main;

// What the chat glue keeps between its screens: the size and background of the list, which the
// room opened from it takes over.
struct ChatRoutingState
{
    engine::Vec2 size{0.0f};
    engine::Color background{1.0f, 1.0f, 1.0f, 1.0f};
};

// Main's chat glue: the chat start-up once the cloud services are ready, the room list, a
// tapped list entry turned into an open room wired to the chat store, paging of older
// messages, and the back buttons (room back to a fresh list, list back home). Main forwards
// its chat operations here. Static class; main thread only.
class ChatRouting final
{
public:
    ChatRouting() = delete;

    // The most frames the chat start waits for the app texts before it goes on regardless.
    static constexpr int maxTextWaits = 500;

    // Waits (one frame a step) while the host is unreachable and, at most maxTextWaits frames,
    // for the app texts; then, with the chat on, starts the store and the sign-in wrapper and
    // resolves a remembered chat user.
    static engine::Routine TryInitChat(Main& main);
    // Replaces the screen by the room list.
    static void LoadChatList(Main& main);
    // Shows a loaded room in the room screen and wires it to the store.
    static void ShowChat(Main& main, ChatRoom& chat, std::shared_ptr<DBChatRoom> room,
                         std::shared_ptr<engine::Texture> texture);
    // Subscribes the room screen to the room's live message events.
    static void DBEventSubscribes(ChatRoom& chat, const DBChatRoom& room);
    static void ResetForTests() { state = ChatRoutingState(); }

private:
    static void OpenRoom(Main& main, const std::string& roomId);
    static void BackToList(Main& main, ChatRoom& chat);

    static inline ChatRoutingState state;
};

} // namespace pelluvia
