#pragma once

#include <cstdint>
#include <string>

namespace pelluvia
{

// One chat message as stored under its room's messages path, keyed by a push id. Plain data
// shared by the store and the screens (std::shared_ptr).
class DBMessage
{
public:
    enum class MessageType
    {
        Text = 0,
        Sticker = 1,
        Media = 2,
        TaskMedia = 3,
    };

    // The longest text stored, in characters (UTF-16 units).
    static constexpr std::size_t maxTextLength = 1000;

    // roomId: the room the message belongs to; messageId empty for a message not yet stored.
    DBMessage(std::string roomId, std::string messageId) : path_to_message(std::move(roomId))
    {
        if (!messageId.empty()) id = std::move(messageId);
    }

    const std::string& Id() const { return id; }
    void SetId(std::string value) { id = std::move(value); }
    // The id of the room (not a path, despite the name).
    const std::string& PathToMessage() const { return path_to_message; }

    std::string text;
    std::string from;
    // Server ticks (100 ns since 0001-01-01 UTC).
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    bool is_viewed = false;
    int edited = 0;
    MessageType type = MessageType::Text;
    int task_id = 0;
    std::string path_to_media;

protected:
    std::string id;

private:
    std::string path_to_message;
};

} // namespace pelluvia
