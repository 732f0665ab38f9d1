#include "devserver/PushQueue.h"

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
    return {200, engine::JsonUtil::Dump({{"error_code", code}, {"error_message", message}})};
}

} // namespace

PushQueue::Reply PushQueue::Send(const std::multimap<std::string, std::string>& fields)
{
    const std::string body = Field(fields, "body");
    if (body.empty()) return Error(91, "A push needs a body.");
    std::lock_guard lock(mutex);
    const std::string id = "push-" + std::to_string(nextId++);
    engine::Json push = {{"id", id}, {"title", Field(fields, "title")}, {"body", body}};
    push["data"] = engine::Json::object();
    if (const std::string url = Field(fields, "url"); !url.empty()) push["data"]["url"] = url;
    pushes.push_back({std::move(push), Field(fields, "player_id"), {}});
    return {200, engine::JsonUtil::Dump(
                     {{"error_code", 0}, {"error_message", ""}, {"success", true}, {"id", id}})};
}

PushQueue::Reply PushQueue::Poll(const std::multimap<std::string, std::string>& fields)
{
    const std::string player = Field(fields, "player_id");
    if (player.empty()) return Error(91, "A poll needs a player_id.");
    std::lock_guard lock(mutex);
    engine::Json due = engine::Json::array();
    for (Push& push : pushes)
    {
        if (!push.playerId.empty() && push.playerId != player) continue;
        if (!push.deliveredTo.insert(player).second) continue;
        due.push_back(push.json);
    }
    // A push for one device is done once it went there.
    std::erase_if(pushes,
                  [](const Push& push) { return !push.playerId.empty() && !push.deliveredTo.empty(); });
    return {200,
            engine::JsonUtil::Dump(
                {{"error_code", 0}, {"error_message", ""}, {"success", true}, {"pushes", std::move(due)}})};
}

} // namespace pelluvia
