#include "platform/RtView.h"

#include "platform/RtTree.h"

#include <algorithm>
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
    : path(std::move(path_)), query(std::move(query_)), type(type_), places(PlaceOrder{&query})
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
    const std::vector<RtTree::Child> shown = RtTree::Window(node, query);
    std::vector<std::string> keys;
    keys.reserve(shown.size());
    for (const RtTree::Child& child : shown)
        keys.push_back(*child.key);

    if (type == RtEventType::Value)
    {
        engine::Json value;
        if (query.IsPlain())
            value = node;
        else
        {
            value = engine::Json::object();
            for (const RtTree::Child& child : shown)
                value[*child.key] = *child.value;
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
        for (const RtTree::Child& child : shown)
        {
            const std::string& k = *child.key;
            const engine::Json& value = *child.value;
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
    for (const RtTree::Child& child : shown)
        children[*child.key] = *child.value;
    lastChildren = std::move(children);
    lastKeys = std::move(keys);
    primed = true;
    return events;
}

bool RtView::PlaceOrder::operator()(const Place& a, const Place& b) const
{
    return RtTree::CompareInQuery(*a.order, *a.key, *b.order, *b.key, *query) < 0;
}

engine::Json RtView::CurrentValue(const RtTree& tree) const
{
    if (query.IsPlain()) return tree.Get(path);
    return tree.Read(path, query).Value();
}

void RtView::Enter(const std::string& key, engine::Json order, std::uint64_t digest)
{
    auto it = window.emplace(key, Slot{std::move(order), digest}).first;
    places.insert(Place{&it->second.order, &it->first});
}

void RtView::Leave(const std::string& key)
{
    auto it = window.find(key);
    if (it == window.end()) return;
    places.erase(Place{&it->second.order, &it->first});
    window.erase(it);
}

void RtView::Rescan(const RtTree& tree, std::vector<Delta>& deltas)
{
    const engine::Json* node = tree.Find(path);
    const std::vector<RtTree::Child> keys =
        node ? RtTree::Window(*node, query) : std::vector<RtTree::Child>{};
    std::set<std::string> now;
    for (const RtTree::Child& child : keys)
        now.insert(*child.key);
    std::vector<std::string> gone;
    for (const auto& [key, slot] : window)
    {
        if (!now.count(key)) gone.push_back(key);
    }
    for (const std::string& key : gone)
    {
        Leave(key);
        deltas.push_back(Delta{key, nullptr, {}});
    }
    for (const RtTree::Child& child : keys)
    {
        const std::string& key = *child.key;
        const engine::Json& value = *child.value;
        const std::uint64_t digest = RtTree::Digest(value);
        auto it = window.find(key);
        if (it != window.end() && it->second.digest == digest) continue;
        if (it != window.end()) Leave(key);
        Enter(key, RtTree::OrderValue(value, query), digest);
        deltas.push_back(Delta{key, &value, {}});
    }
}

std::vector<RtView::Delta> RtView::Prime(const RtTree& tree)
{
    std::vector<Delta> deltas;
    primed = true;
    if (type == RtEventType::Value)
    {
        engine::Json value = CurrentValue(tree);
        sentDigest = RtTree::Digest(value);
        deltas.push_back(Delta{"", nullptr, std::move(value)});
        return deltas;
    }
    window.clear();
    places.clear();
    if (!query.IsPlain())
    {
        Rescan(tree, deltas);
        return deltas;
    }
    const engine::Json* node = tree.Find(path);
    if (!node || !node->is_object()) return deltas;
    for (const RtTree::Child& child : RtTree::Window(*node, query))
        deltas.push_back(Delta{*child.key, child.value, {}});
    return deltas;
}

std::vector<RtView::Delta> RtView::Follow(const RtTree& tree, const std::vector<ChildChange>& changes)
{
    std::vector<Delta> deltas;
    if (changes.empty()) return deltas;
    if (type == RtEventType::Value)
    {
        // Nothing the client holds changed when every child is as it was.
        const bool same =
            std::all_of(changes.begin(), changes.end(),
                        [](const ChildChange& c)
                        { return c.existed == (c.after != nullptr) && c.before == c.afterDigest; });
        if (same) return deltas;
        engine::Json value = CurrentValue(tree);
        const std::uint64_t digest = RtTree::Digest(value);
        if (digest == sentDigest) return deltas;
        sentDigest = digest;
        deltas.push_back(Delta{"", nullptr, std::move(value)});
        return deltas;
    }
    if (query.IsPlain())
    {
        // The client's copy is the node: each child as it is now, when it differs.
        for (const ChildChange& c : changes)
        {
            if (c.after && (!c.existed || c.before != c.afterDigest))
                deltas.push_back(Delta{c.key, c.after, {}});
            else if (!c.after && c.existed)
                deltas.push_back(Delta{c.key, nullptr, {}});
        }
        return deltas;
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(query.limitToFirst, query.limitToLast));
    const bool fromEnd = query.limitToLast > 0;
    for (const ChildChange& c : changes)
    {
        engine::Json order = c.after ? RtTree::OrderValue(*c.after, query) : engine::Json();
        const bool inBounds = c.after && RtTree::InBounds(order, c.key, query);
        auto it = window.find(c.key);
        if (it != window.end())
        {
            if (inBounds && RtTree::CompareValues(it->second.order, order) == 0)
            {
                // In place: the client needs the new value only.
                if (it->second.digest != c.afterDigest)
                {
                    it->second.digest = c.afterDigest;
                    deltas.push_back(Delta{c.key, c.after, {}});
                }
                continue;
            }
            if (limit > 0 && window.size() >= limit)
            {
                // A full window losing or moving a child may take one from outside it: only the
                // tree knows which.
                Rescan(tree, deltas);
                continue;
            }
            // Not full: the window is every child in bounds, so the child only moves or leaves.
            Leave(c.key);
            if (inBounds) Enter(c.key, std::move(order), c.afterDigest);
            deltas.push_back(Delta{c.key, inBounds ? c.after : nullptr, {}});
            continue;
        }
        if (!inBounds) continue;
        if (limit > 0 && window.size() >= limit)
        {
            // Full: it enters only ahead of the window's far end, which then leaves.
            const Place edge = fromEnd ? *places.begin() : *std::prev(places.end());
            const int c2 = RtTree::CompareInQuery(order, c.key, *edge.order, *edge.key, query);
            if (fromEnd ? c2 < 0 : c2 > 0) continue;
            const std::string leaving = *edge.key;
            Leave(leaving);
            deltas.push_back(Delta{leaving, nullptr, {}});
        }
        Enter(c.key, std::move(order), c.afterDigest);
        deltas.push_back(Delta{c.key, c.after, {}});
    }
    return deltas;
}

} // namespace pelluvia
