/*
 * Keeps one numbered queue of pushes shared by all devices. Send appends to it, and Poll hands a
 * device the entries numbered above the last one it has seen, so a push for everyone is stored
 * once. Such a push stays until newer ones crowd it out, while one addressed to a device goes with
 * that device's poll. One mutex guards the queue, the device table and both counters.
 */
#include "devserver/PushQueue.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

std::string Field(const std::multimap<std::string, std::string>& fields, const std::string& name)
{
    const auto found = fields.find(name);
    return found != fields.end() ? found->second : std::string();
}

PushQueue::Reply Error(int code, std::string_view message)
{
    // Refusals travel with HTTP status 200; the caller has to look at "error_code".
    return {200, engine::JsonUtil::Dump({{"error_code", code}, {"error_message", message}})};
}

} // namespace

PushQueue::Reply PushQueue::Send(const std::multimap<std::string, std::string>& fields)
{
    const std::string body = Field(fields, "body");
    if (body.empty()) return Error(91, "A push needs a body.");
    const std::string title = Field(fields, "title");
    const std::string url = Field(fields, "url");
    const std::string player = Field(fields, "player_id");
    if (std::max({body.size(), title.size(), url.size(), player.size()}) > maxFieldBytes)
        return Error(91, "A field of the push is too long.");
    std::lock_guard lock(mutex);
    const std::uint64_t number = nextNumber++;
    const std::string id = "push-" + std::to_string(number);
    engine::Json push = {{"id", id}, {"title", title}, {"body", body}};
    push["data"] = engine::Json::object();
    if (!url.empty()) push["data"]["url"] = url;
    if (pushes.size() == maxPushes) pushes.pop_front();
    pushes.push_back({number, std::move(push), player});
    return {200, engine::JsonUtil::Dump(
                     {{"error_code", 0}, {"error_message", ""}, {"success", true}, {"id", id}})};
}

PushQueue::Reply PushQueue::Poll(const std::multimap<std::string, std::string>& fields)
{
    const std::string player = Field(fields, "player_id");
    if (player.empty()) return Error(91, "A poll needs a player_id.");
    if (player.size() > maxFieldBytes) return Error(91, "The player_id is too long.");
    std::lock_guard lock(mutex);
    // A device already in the table must not push another out, hence the second condition.
    // lastPoll is a running count of polls, not a time.
    if (devices.size() == maxDevices && !devices.contains(player))
        devices.erase(std::min_element(devices.begin(), devices.end(),
                                       [](const auto& a, const auto& b)
                                       { return a.second.lastPoll < b.second.lastPoll; }));
    // A new entry starts at lastPush 0 and pushes count from 1, so it is given all that is still
    // queued for it.
    Device& device = devices[player];
    device.lastPoll = ++polls;
    engine::Json due = engine::Json::array();
    for (const Push& push : pushes)
    {
        if (push.number <= device.lastPush) continue;
        if (push.playerId.empty() || push.playerId == player) due.push_back(push.json);
    }
    // This also passes over pushes for other devices, which would not match this one later either.
    if (!pushes.empty()) device.lastPush = pushes.back().number;
    // A push for one device is done once it went there.
    std::erase_if(pushes, [&](const Push& push) { return push.playerId == player; });
    return {200,
            engine::JsonUtil::Dump(
                {{"error_code", 0}, {"error_message", ""}, {"success", true}, {"pushes", std::move(due)}})};
}

} // namespace pelluvia
