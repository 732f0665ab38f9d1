#pragma once

#include "platform/RtEvent.h"
#include "platform/RtQuery.h"
#include "platform/RtTree.h"

#include "engine/io/JsonUtil.h"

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

private:
    std::string path;
    RtQuery query;
    RtEventType type;
    bool primed = false;
    engine::Json lastValue;            // Value listeners: what was last sent
    std::vector<std::string> lastKeys; // child listeners: the window, in query order
    engine::Json lastChildren = engine::Json::object();
};

} // namespace pelluvia
