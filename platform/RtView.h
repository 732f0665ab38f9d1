#pragma once

#include "platform/RtEvent.h"
#include "platform/RtQuery.h"
#include "platform/RtTree.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelluvia
{

// What one listener has seen of the tree: the node or query window at its path, and the events
// that bring it up to date with the tree. The first Refresh gives the initial events (a Value
// event, or one ChildAdded per child in query order); later ones give only the changes, in
// order: removals, then additions and changes in query order. Shared by the server, which
// sends the events, and by the fake client.
class RtView final
{
public:
    RtView(std::string path, RtQuery query, RtEventType type);
    RtView(const RtView&) = delete;
    RtView& operator=(const RtView&) = delete;

    const std::string& Path() const { return path; }
    const RtQuery& Query() const { return query; }
    RtEventType Type() const { return type; }

    std::vector<RtEvent> Refresh(const RtTree& tree);
    // Refresh after a write that changed only the nodes at `changedPaths`: a child listener on
    // a plain path compares just the children they touch, so a write to one message of a long
    // list costs one comparison instead of a copy of the list.
    std::vector<RtEvent> Refresh(const RtTree& tree, const std::vector<std::string>& changedPaths);
    // Refresh against a value given directly (the client's ".info" nodes).
    std::vector<RtEvent> RefreshWith(const engine::Json& node);

    // ---- The server's side: what a client's copy of the node or window needs. ----
    // One change of a client's copy: child `key` now holds `*child` (null: it left), or, with an
    // empty key, the whole node or window is `value` (null: absent). `child` points into the
    // tree: it is read before the tree changes again.
    struct Delta
    {
        std::string key;
        const engine::Json* child = nullptr;
        engine::Json value;
    };
    // One child of the view's node as a write found and left it; the writer computes it once for
    // every view of that node. `after` points into the tree and is read during Follow only.
    struct ChildChange
    {
        std::string key;
        bool existed = false;
        std::uint64_t before = 0; // RtTree::Digest of the child before the write
        const engine::Json* after = nullptr;
        std::uint64_t afterDigest = 0;
    };
    // The whole node or window: one Delta for a Value view, one per child in query order for a
    // child view (every kind of child event, whatever the view's type, so that the client's copy
    // follows its node). Starts what Follow continues.
    std::vector<Delta> Prime(const RtTree& tree);
    // The deltas of one write, given every child of the node it may have changed (every child
    // before and after, when it wrote the node itself or above it), in order: a child view gives
    // only the children that entered, changed or left its window, a Value view the whole value
    // when it changed. The view keeps no copy of any value: a plain child view keeps nothing, a
    // windowed one the keys, order values and digests of its window (its limit at most, when it
    // has one), a Value view one digest.
    std::vector<Delta> Follow(const RtTree& tree, const std::vector<ChildChange>& changes);

private:
    struct Slot
    {
        engine::Json order;
        std::uint64_t digest = 0;
    };
    struct Place
    {
        const engine::Json* order;
        const std::string* key;
    };
    struct PlaceOrder
    {
        const RtQuery* query;
        bool operator()(const Place& a, const Place& b) const;
    };
    engine::Json CurrentValue(const RtTree& tree) const;
    void Enter(const std::string& key, engine::Json order, std::uint64_t digest);
    void Leave(const std::string& key);
    // The window again from the tree, as deltas against what the client has.
    void Rescan(const RtTree& tree, std::vector<Delta>& deltas);

    std::string path;
    RtQuery query;
    RtEventType type;
    bool primed = false;
    engine::Json lastValue;            // Value listeners: what was last sent
    std::vector<std::string> lastKeys; // child listeners: the window, in query order
    engine::Json lastChildren = engine::Json::object();
    // The server's side.
    std::uint64_t sentDigest = 0;       // Value views
    std::map<std::string, Slot> window; // windowed child views, by key
    std::set<Place, PlaceOrder> places; // the same, in query order
};

} // namespace pelluvia
