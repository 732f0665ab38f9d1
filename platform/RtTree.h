#pragma once

#include "platform/RtQuery.h"
#include "platform/RtSnapshot.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The real-time database's tree in memory, as the server and the in-process fake keep it: maps
// of keys down to leaves (booleans, integers, doubles, strings). Writing null or an empty map
// removes a node, and a map left empty disappears with it, so a node exists exactly when it
// holds a leaf. Arrays are stored as maps keyed "0", "1", ... Paths are keys joined by "/".
// Also the store's ordering rules and path checks, shared by everyone who evaluates queries.
class RtTree final
{
public:
    // Longest path (keys) and key (bytes) the store takes.
    static constexpr std::size_t maxDepth = 32;
    static constexpr std::size_t maxKeyBytes = 768;

    const engine::Json& Root() const { return root; }
    // The node at `path`, or nullptr when absent.
    const engine::Json* Find(std::string_view path) const;
    // A copy of the node (null when absent).
    engine::Json Get(std::string_view path) const;
    // The node, or the window of its children a query selects, as a snapshot in query order.
    RtSnapshot Read(std::string_view path, const RtQuery& query) const;

    // Replaces the node at `path` (null removes it).
    void Set(std::string_view path, engine::Json value);
    // Replaces each child path of `values` (a map) below `path`; others stay.
    void Update(std::string_view path, const engine::Json& values);

    // Path helpers. Normalise drops empty segments ("/a//b/" gives "a/b"); nullopt when a key
    // is not valid (IsValidKey) or the path is too deep.
    static std::optional<std::string> Normalise(std::string_view path);
    static std::vector<std::string> Split(std::string_view normalisedPath);
    static std::string Join(std::string_view parent, std::string_view child);
    // True when `path` is `ancestor` or lies below it ("" is everyone's ancestor).
    static bool IsAtOrBelow(std::string_view path, std::string_view ancestor);
    // True for the client's own ".info" node and what lies below it.
    static bool IsInfo(std::string_view path);
    // The last key of a path ("a/b" gives "b"; a path of one key gives itself).
    static std::string LastKey(std::string_view path);
    // Keys are 1 to maxKeyBytes bytes of valid UTF-8 without ".", "$", "#", "[", "]", "/" and
    // control characters; ".info" is the one key with a dot (read-only, client side).
    static bool IsValidKey(std::string_view key);
    // The value cleaned for storing: arrays become maps, nulls and empty maps are dropped;
    // nullopt (with `error` set) when a key is not valid or the nesting is too deep.
    static std::optional<engine::Json> Clean(const engine::Json& value, std::string* error);

    // The store's orderings (RtQuery): <0, 0, >0.
    static int CompareKeys(std::string_view a, std::string_view b);
    static int CompareValues(const engine::Json& a, const engine::Json& b);
    // The keys of a map's children in query order, bounds and limit applied.
    static std::vector<std::string> Window(const engine::Json& node, const RtQuery& query);

private:
    engine::Json root = engine::Json::object();
};

} // namespace pelluvia
