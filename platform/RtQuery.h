#pragma once

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>

namespace pelluvia
{

// The shape of an ordered and limited query over the children of one node. Children are
// ordered by their key (the default), by the value of one of their own children (`orderChild`,
// a relative path such as "created_at"), or by their own value. Values compare as
//   absent/null < false < true < numbers (by value) < strings (by UTF-8 bytes) < maps,
// and equal values by key; keys compare as integers first (those that are decimal 32-bit
// numbers, by value), then the others by bytes. `startAt` and `endAt` are inclusive bounds on
// the order's value (on the key when ordering by key); limitToFirst keeps the first n of what
// lies between them, limitToLast the last n; 0 = no limit, at most one of the two is set.
struct RtQuery
{
    enum class Order
    {
        Key,
        Child,
        Value,
    };

    Order order = Order::Key;
    std::string orderChild;
    std::optional<engine::Json> startAt;
    std::optional<engine::Json> endAt;
    int limitToFirst = 0;
    int limitToLast = 0;

    // A query that keeps every child in key order (a plain read of the node).
    bool IsPlain() const;
    // {"order":"key"|"child"|"value","child":..,"start":..,"end":..,"first":n,"last":n}, keys
    // only when set; and back (nullopt for a malformed description).
    engine::Json ToJson() const;
    static std::optional<RtQuery> FromJson(const engine::Json& json);

    friend bool operator==(const RtQuery&, const RtQuery&) = default;
};

} // namespace pelluvia
