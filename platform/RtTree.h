#pragma once

#include "platform/RtQuery.h"
#include "platform/RtSnapshot.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // Replaces the tree with these leaves (normalised paths and their values), as a store reads
    // them back. In LoadOrderLess order, with no leaf below another, the tree is built at once
    // in time linear in its leaves; any other list gives what Set gives leaf by leaf, slower.
    void Load(std::vector<std::pair<std::string, engine::Json>> leaves);
    // The order Load takes leaves in fastest: by path, as if each ended in "/" (the children of
    // one map come together, in byte order of their keys).
    static bool LoadOrderLess(std::string_view a, std::string_view b);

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
    // A child of a map, pointing into it: valid while the map is unchanged.
    struct Child
    {
        const std::string* key;
        const engine::Json* value;
    };
    // A map's children in query order, bounds and limit applied. Each comes with its value, as
    // finding a key again in a map of thousands costs a walk through it.
    static std::vector<Child> Window(const engine::Json& node, const RtQuery& query);
    // What a query orders the child by: null when by key, the value of its `orderChild` (null
    // when absent) or its own value; any map stands as an empty map (maps all compare equal).
    static engine::Json OrderValue(const engine::Json& child, const RtQuery& query);
    // Query order of two children by their order values and keys: <0, 0, >0.
    static int CompareInQuery(const engine::Json& orderA, std::string_view keyA, const engine::Json& orderB,
                              std::string_view keyB, const RtQuery& query);
    // Whether a child lies within the query's startAt and endAt.
    static bool InBounds(const engine::Json& order, std::string_view key, const RtQuery& query);
    // A 64-bit digest of a value, equal for values the store holds equal (maps in any member
    // order, an integer and the same double); 0 only for null.
    static std::uint64_t Digest(const engine::Json& value);

private:
    engine::Json root = engine::Json::object();
};

} // namespace pelluvia
