#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pelluvia
{

// A chat room as stored at "groups/<roomId>", with the title and description of the current
// locale only. Plain data shared by the store and the screens (std::shared_ptr).
class DBChatRoom final
{
public:
    enum class ChatRoomType
    {
        Task = 0,
        Private = 1,
        Public = 2,
    };

    explicit DBChatRoom(std::string roomId) : id(std::move(roomId)) {}

    const std::string& Id() const { return id; }

    std::string owner;
    std::string title;
    std::string description;
    std::string icon_path;
    ChatRoomType type = ChatRoomType::Private;
    // Public rooms: the last message sent, edited or deleted, server ticks; 0 unknown.
    std::int64_t last_update = 0;
    // Public rooms: the members' uids.
    std::map<std::string, bool> members;
    // Left out of search results.
    bool hidden = false;

private:
    std::string id;
};

} // namespace pelluvia
