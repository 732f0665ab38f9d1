/*
 * Tells a plain read from a real query, and converts a query to its JSON description and back.
 * ToJson leaves out limits of 0 and bounds that are not set, and FromJson starts from the same
 * defaults, so a missing key means no limit or no bound. FromJson gives nullopt as soon as one
 * part is malformed and never a half-filled query.
 */
#include "platform/RtQuery.h"

#include "platform/RtTree.h"

namespace pelluvia
{

bool RtQuery::IsPlain() const
{
    return order == Order::Key && !startAt && !endAt && limitToFirst == 0 && limitToLast == 0;
}

engine::Json RtQuery::ToJson() const
{
    engine::Json json = engine::Json::object();
    json["order"] = order == Order::Key ? "key" : (order == Order::Child ? "child" : "value");
    if (order == Order::Child) json["child"] = orderChild;
    if (startAt) json["start"] = *startAt;
    if (endAt) json["end"] = *endAt;
    if (limitToFirst > 0) json["first"] = limitToFirst;
    if (limitToLast > 0) json["last"] = limitToLast;
    return json;
}

std::optional<RtQuery> RtQuery::FromJson(const engine::Json& json)
{
    if (!json.is_object()) return std::nullopt;
    RtQuery query;
    const std::string order = engine::JsonUtil::GetString(json, "order", "key");
    if (order == "key")
        query.order = Order::Key;
    else if (order == "value")
        query.order = Order::Value;
    else if (order == "child")
    {
        query.order = Order::Child;
        // An order by child needs a path to order by, so an empty or malformed one is refused.
        auto child = RtTree::Normalise(engine::JsonUtil::GetString(json, "child"));
        if (!child || child->empty()) return std::nullopt;
        query.orderChild = *child;
    }
    else
        return std::nullopt;
    // False only for a map or a list; a bound that is not given is fine and stays unset.
    auto bound = [&](std::string_view key, std::optional<engine::Json>& out)
    {
        const engine::Json* value = engine::JsonUtil::Find(json, key);
        if (!value) return true;
        if (value->is_structured()) return false;
        out = *value;
        return true;
    };
    if (!bound("start", query.startAt) || !bound("end", query.endAt)) return std::nullopt;
    query.limitToFirst = engine::JsonUtil::GetInt(json, "first");
    query.limitToLast = engine::JsonUtil::GetInt(json, "last");
    if (query.limitToFirst < 0 || query.limitToLast < 0 || (query.limitToFirst > 0 && query.limitToLast > 0))
        return std::nullopt;
    return query;
}

} // namespace pelluvia
