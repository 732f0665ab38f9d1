#pragma once

#include "engine/io/JsonUtil.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The development server's pushes: "/push/send" queues one (form fields "title", "body",
// optional "url" for the link a tap opens and "player_id" for one device, else every device),
// and "/push/poll" with "player_id" hands a running app what is queued for it, each push once
// per device. Replies are JSON in the back end's form ("error_code" 0); a send without a body
// is refused with code 91. Safe to call from the server's threads.
class PushQueue final
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
    };

    Reply Send(const std::multimap<std::string, std::string>& fields);
    Reply Poll(const std::multimap<std::string, std::string>& fields);

private:
    struct Push
    {
        engine::Json json;
        // "" for every device.
        std::string playerId;
        std::set<std::string> deliveredTo;
    };

    std::mutex mutex;
    std::vector<Push> pushes;
    int nextId = 1;
};

} // namespace pelluvia
