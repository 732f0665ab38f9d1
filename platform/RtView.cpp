#include "platform/RtView.h"

#include "platform/RtTree.h"

#include <unordered_map>
#include <unordered_set>

namespace pelluvia
{

namespace
{

// Equal trees, whatever order their maps keep their members in.
bool SameValue(const engine::Json& a, const engine::Json& b)
{
    if (a.is_object() && b.is_object())
    {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
        {
            auto other = b.find(it.key());
            if (other == b.end() || !SameValue(it.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_number() && b.is_number() && a.is_number_float() != b.is_number_float())
        return a.get<double>() == b.get<double>();
    return a == b;
}

} // namespace

RtView::RtView(std::string path_, RtQuery query_, RtEventType type_)
    : path(std::move(path_)), query(std::move(query_)), type(type_)
{
}

std::vector<RtEvent> RtView::Refresh(const RtTree& tree)
{
    const engine::Json* node = tree.Find(path);
    static const engine::Json nullValue;
    return RefreshWith(node ? *node : nullValue);
}

std::vector<RtEvent> RtView::Refresh(const RtTree& tree, const std::vector<std::string>& changedPaths)
{
    bool touched = false;
    bool below = true;
    std::vector<std::string> childKeys;
    for (const std::string& changed : changedPaths)
    {
        if (!RtTree::IsAtOrBelow(changed, path) && !RtTree::IsAtOrBelow(path, changed)) continue;
        touched = true;
        if (changed.size() <= path.size() || !RtTree::IsAtOrBelow(changed, path))
        {
            below = false;
            continue;
        }
        const std::size_t start = path.empty() ? 0 : path.size() + 1;
        const std::size_t end = changed.find('/', start);
        childKeys.push_back(
            changed.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    if (!touched && primed) return {};
    if (!primed || !below || type == RtEventType::Value || !query.IsPlain()) return Refresh(tree);

    const engine::Json* node = tree.Find(path);
    std::vector<RtEvent> events;
    std::unordered_set<std::string> seen;
    for (const std::string& k : childKeys)
    {
        if (!seen.insert(k).second) continue;
        const engine::Json* now = node && node->is_object() && node->contains(k) ? &node->at(k) : nullptr;
        auto old = lastChildren.find(k);
        const bool was = old != lastChildren.end();
        RtEvent event;
        event.type = type;
        if (type == RtEventType::ChildRemoved && was && !now)
            event.snapshot = RtSnapshot(k, *old);
        else if (type == RtEventType::ChildAdded && !was && now)
        {
            event.snapshot = RtSnapshot(k, *now);
            // The key before this one in key order.
            for (auto it = node->begin(); it != node->end(); ++it)
            {
                if (RtTree::CompareKeys(it.key(), k) < 0 &&
                    (event.previousChildKey.empty() ||
                     RtTree::CompareKeys(it.key(), event.previousChildKey) > 0))
                    event.previousChildKey = it.key();
            }
        }
        else if (type == RtEventType::ChildChanged && was && now && !SameValue(*old, *now))
            event.snapshot = RtSnapshot(k, *now);
        if (event.snapshot.Exists()) events.push_back(std::move(event));
        if (now)
        {
            if (!was) lastKeys.push_back(k);
            lastChildren[k] = *now;
        }
        else if (was)
        {
            lastChildren.erase(k);
            std::erase(lastKeys, k);
        }
    }
    return events;
}

std::vector<RtEvent> RtView::RefreshWith(const engine::Json& node)
{
    std::vector<RtEvent> events;
    std::vector<std::string> keys;
    if (node.is_object()) keys = RtTree::Window(node, query);

    if (type == RtEventType::Value)
    {
        engine::Json value;
        if (query.IsPlain())
            value = node;
        else
        {
            value = engine::Json::object();
            for (const std::string& k : keys)
                value[k] = node.at(k);
            if (value.empty()) value = engine::Json();
        }
        if (!primed || !SameValue(value, lastValue))
        {
            RtEvent event;
            event.type = RtEventType::Value;
            event.snapshot =
                RtSnapshot(RtTree::LastKey(path), value, query.IsPlain() ? std::vector<std::string>{} : keys);
            events.push_back(std::move(event));
            lastValue = std::move(value);
        }
        primed = true;
        return events;
    }

    std::unordered_set<std::string> now(keys.begin(), keys.end());
    if (primed && type == RtEventType::ChildRemoved)
    {
        for (const std::string& k : lastKeys)
        {
            if (now.count(k)) continue;
            RtEvent event;
            event.type = RtEventType::ChildRemoved;
            event.snapshot = RtSnapshot(k, lastChildren.at(k));
            events.push_back(std::move(event));
        }
    }
    if (type == RtEventType::ChildAdded || (primed && type == RtEventType::ChildChanged))
    {
        std::unordered_set<std::string> before(lastKeys.begin(), lastKeys.end());
        std::string previous;
        for (const std::string& k : keys)
        {
            const engine::Json& value = node.at(k);
            const bool wasThere = primed && before.count(k);
            const bool emit = type == RtEventType::ChildAdded
                                  ? !wasThere
                                  : wasThere && !SameValue(lastChildren.at(k), value);
            if (emit)
            {
                RtEvent event;
                event.type = type;
                event.snapshot = RtSnapshot(k, value);
                event.previousChildKey = previous;
                events.push_back(std::move(event));
            }
            previous = k;
        }
    }
    engine::Json children = engine::Json::object();
    for (const std::string& k : keys)
        children[k] = node.at(k);
    lastChildren = std::move(children);
    lastKeys = std::move(keys);
    primed = true;
    return events;
}

} // namespace pelluvia
