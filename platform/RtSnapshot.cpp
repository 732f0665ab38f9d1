/*
 * Reads a value tree taken out of the database without going back to it. Child walks down by path
 * segments and Children lists a map's members; both return new snapshots that hold copies.
 */
#include "platform/RtSnapshot.h"

#include "platform/RtTree.h"

#include <algorithm>

namespace pelluvia
{

RtSnapshot::RtSnapshot(std::string key_, engine::Json value_, std::vector<std::string> childOrder_)
    : key(std::move(key_)), value(std::move(value_)), childOrder(std::move(childOrder_))
{
}

RtSnapshot RtSnapshot::Child(std::string_view path) const
{
    const std::vector<std::string> keys = RtTree::Split(path);
    // An empty path gives a full copy, child order included; a node reached by a path comes
    // without one.
    if (keys.empty()) return *this;
    const engine::Json* node = &value;
    for (const std::string& k : keys)
    {
        if (!node->is_object())
        {
            node = nullptr;
            break;
        }
        auto it = node->find(k);
        if (it == node->end())
        {
            node = nullptr;
            break;
        }
        node = &*it;
    }
    // The key is the last segment even when the node is absent.
    return RtSnapshot(keys.back(), node ? *node : engine::Json());
}

std::vector<RtSnapshot> RtSnapshot::Children() const
{
    std::vector<RtSnapshot> out;
    if (!value.is_object()) return out;
    std::vector<std::string> keys = childOrder;
    if (keys.empty())
    {
        for (auto it = value.begin(); it != value.end(); ++it)
            keys.push_back(it.key());
        // Integer keys come first, by number: "2", "10", "a".
        std::sort(keys.begin(), keys.end(),
                  [](const std::string& a, const std::string& b) { return RtTree::CompareKeys(a, b) < 0; });
    }
    out.reserve(keys.size());
    for (const std::string& k : keys)
    {
        auto it = value.find(k);
        if (it != value.end()) out.emplace_back(k, *it);
    }
    return out;
}

std::size_t RtSnapshot::ChildrenCount() const
{
    return value.is_object() ? value.size() : 0;
}

std::string RtSnapshot::RawJson() const
{
    return engine::JsonUtil::Dump(value);
}

} // namespace pelluvia
