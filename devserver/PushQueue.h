#pragma once

#include "engine/io/JsonUtil.h"

#include <map>
#include <mutex>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace pelluvia
{

// The development server's pushes: "/push/send" queues one (form fields "title", "body",
// optional "url" for the link a tap opens and "player_id" for one device, else every device),
// and "/push/poll" with "player_id" hands a running app what is queued for it, each push once
// per device. Replies are JSON in the back end's form ("error_code" 0); a send without a body,
// or with a field longer than maxFieldBytes, and a poll without a device or with a longer id
// are refused with code 91. At most maxPushes are kept (a new one drops the oldest) and
// maxDevices devices are remembered (the one that polled least recently is forgotten, and gets
// the pushes for every device again when it comes back), so the queue holds some 10 MiB at the
// most. Safe to call from the server's threads.
class PushQueue final
{
public:
    static constexpr std::size_t maxFieldBytes = 2048;
    static constexpr std::size_t maxPushes = 256;
    static constexpr std::size_t maxDevices = 4096;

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
        std::uint64_t number = 0;
        engine::Json json;
        // "" for every device.
        std::string playerId;
    };
    struct Device
    {
        // The last push it was given; pushes are numbered in the order they came.
        std::uint64_t lastPush = 0;
        std::uint64_t lastPoll = 0;
    };

    std::mutex mutex;
    std::deque<Push> pushes;
    std::map<std::string, Device> devices;
    std::uint64_t nextNumber = 1;
    std::uint64_t polls = 0;
};

} // namespace pelluvia
