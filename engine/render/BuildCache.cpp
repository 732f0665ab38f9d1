/*
 * Keeps the geometry a drawable built for a camera, so it can be used again while its inputs are
 * unchanged. Standing returns an entry if all inputs still match; otherwise a fresh build can be
 * stored with Keep. Both mark the entry through See, and EndFrame drops entries not marked in this
 * frame. The order of marking is kept too, as a guess at the next frame's lookups.
 */
#include "engine/render/BuildCache.h"

#include <algorithm>
#include <functional>

namespace engine
{

namespace
{
bool SameBox(const Aabb& a, const Aabb& b)
{
    return a.empty == b.empty && a.min == b.min && a.max == b.max;
}
} // namespace

std::size_t BuildCache::KeyHash::operator()(const std::pair<const Drawable*, int>& key) const
{
    // The multiplication spreads small camera numbers over the high bits, so they do not merely
    // flip the low bits of the pointer's hash.
    return std::hash<const Drawable*>()(key.first) ^
           (static_cast<std::size_t>(key.second) * 0x9e3779b97f4a7c15ull);
}

BuildCache::Entry* BuildCache::Find(const Key& key)
{
    // Tries the entry expected next from the last frame's order before paying for a map lookup.
    // The position moves only on a match: after A B C, a frame asking for A X B finds X through
    // the map and B by the guess again.
    if (next < lastOrder.size() && lastOrder[next].first == key) return lastOrder[next++].second;
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

void BuildCache::See(const Key& key, Entry& entry)
{
    // Counts an entry once per frame. Counting it twice could make seenThisFrame reach the number
    // of entries while some are stale, and EndFrame would then skip its sweep.
    if (entry.seen == frame) return;
    entry.seen = frame;
    ++seenThisFrame;
    order.push_back({key, &entry});
}

const BuildCache::Entry* BuildCache::Standing(const Drawable& drawable, int camera, const BuildKey& key,
                                              const Mat4& localToWorld, const DrawBuilder& builder)
{
    Entry* entry = Find({&drawable, camera});
    if (!entry || entry->localToWorld != localToWorld || entry->unitsPerPixel != builder.UnitsPerPixel() ||
        !SameBox(entry->viewBox, builder.ViewBox()) || !key.Matches(entry->key))
        return nullptr;
    See({&drawable, camera}, *entry);
    return entry;
}

const Aabb& BuildCache::BoundsInView(const Entry& entry, const Mat4& view)
{
    // The cache owns its entries; the renderer reads them through const pointers.
    auto& kept = const_cast<Entry&>(entry);
    // The transformed box is remembered for one view matrix and computed again when the view
    // differs or Keep has stored a new build.
    if (!kept.hasBoundsInView || kept.boundsView != view)
    {
        kept.boundsInView = kept.bounds.Transformed(view);
        kept.boundsView = view;
        kept.hasBoundsInView = true;
    }
    return kept.boundsInView;
}

BuildCache::Entry* BuildCache::Keep(const Drawable& drawable, int camera, BuildKey& key,
                                    const Mat4& localToWorld, const DrawBuilder& builder,
                                    const DrawList& list, const DrawBuilder::Mark& mark)
{
    const auto firstVertex = static_cast<std::uint32_t>(mark.vertices);
    // An index before the mark uses a vertex that an earlier build added. The copied range would
    // not stand alone, so nothing is kept and any older entry is dropped.
    if (std::any_of(list.indices.begin() + static_cast<std::ptrdiff_t>(mark.indices), list.indices.end(),
                    [firstVertex](std::uint32_t i) { return i < firstVertex; }))
    {
        entries.erase({&drawable, camera});
        return nullptr;
    }
    Entry& entry = entries[{&drawable, camera}];
    See({&drawable, camera}, entry);
    // Swapping avoids a copy, but leaves the entry's former key in the caller's object.
    std::swap(entry.key, key);
    entry.localToWorld = localToWorld;
    entry.unitsPerPixel = builder.UnitsPerPixel();
    entry.viewBox = builder.ViewBox();
    entry.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(mark.vertices),
                          list.vertices.end());
    entry.indices.clear();
    // Indices are stored relative to the build's own first vertex: with firstVertex 100, index 103
    // becomes 3.
    for (std::size_t i = mark.indices; i < list.indices.size(); ++i)
        entry.indices.push_back(list.indices[i] - firstVertex);
    // The command open at the mark may have taken the build's first indices.
    entry.runs.clear();
    bool premultiplied = false;
    const auto end = static_cast<std::uint32_t>(list.indices.size());
    for (std::size_t c = mark.commands > 0 ? mark.commands - 1 : 0; c < list.commands.size(); ++c)
    {
        const DrawCommand& command = list.commands[c];
        // Clips the command to the indices added since the mark. With the mark at 30, a command
        // covering 24 to 36 gives a run of 6.
        const std::uint32_t from = std::max(command.firstIndex, static_cast<std::uint32_t>(mark.indices));
        const std::uint32_t to = std::min(command.firstIndex + command.indexCount, end);
        if (to <= from) continue;
        entry.runs.push_back({command.state, to - from});
        premultiplied = premultiplied || command.state.blend == BlendMode::Premultiplied;
    }
    entry.endState = builder.State();
    entry.bounds = builder.BoundsSince(mark);
    entry.hasBoundsInView = false;
    // Under premultiplied blending a vertex with alpha 0 can still add colour, so such a build is
    // not treated as invisible. A build without vertices is, unless it has a premultiplied run.
    entry.invisible = !premultiplied && std::all_of(entry.vertices.begin(), entry.vertices.end(),
                                                    [](const DrawVertex& v) { return v.color.a == 0; });
    entry.print = 0;
    return &entry;
}

void BuildCache::EndFrame()
{
    // If every entry was seen there is nothing to drop, and the walk over the map is saved.
    if (seenThisFrame < entries.size())
        std::erase_if(entries, [this](const auto& item) { return item.second.seen != frame; });
    // This frame's order becomes the next frame's guess, and the old list's storage is reused.
    std::swap(lastOrder, order);
    order.clear();
}

} // namespace engine
