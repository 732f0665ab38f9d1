#pragma once

#include "engine/io/JsonUtil.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// What the database holds at one path at one moment: the node's key (its last path segment,
// "" for the root) and its value tree. Values are null (the node does not exist), booleans,
// 64-bit integers, doubles, strings and maps (JSON objects); the store never holds arrays.
// A snapshot made by a query keeps its children in the query's order; otherwise they come in
// key order (RtQuery). A plain value; copying copies the tree.
class RtSnapshot final
{
public:
    RtSnapshot() = default;
    RtSnapshot(std::string key, engine::Json value, std::vector<std::string> childOrder = {});

    bool Exists() const { return !value.is_null(); }
    const std::string& Key() const { return key; }
    const engine::Json& Value() const { return value; }
    // The node at a relative path ("name", "/name" or "title/en-us"); a snapshot with a null
    // value when any part of it is absent.
    RtSnapshot Child(std::string_view path) const;
    bool HasChild(std::string_view path) const { return Child(path).Exists(); }
    // The children of a map, in query order (or key order); empty for any other value.
    std::vector<RtSnapshot> Children() const;
    std::size_t ChildrenCount() const;
    // The value as compact JSON ("null" for no value).
    std::string RawJson() const;

private:
    std::string key;
    engine::Json value;
    std::vector<std::string> childOrder;
};

} // namespace pelluvia
