/*
 * Renders glyphs on first request and remembers where each bitmap landed in the atlas. Get builds
 * a clamped key, inserts an entry for it and fills that entry only when rendering and packing both
 * succeed. Clear empties the entries and the atlas together, since entries hold atlas regions.
 */
#include "engine/font/GlyphCache.h"

#include <algorithm>
#include <functional>

namespace engine
{

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<const void*>()(key.face);
    hash = hash * 31 + key.glyph;
    hash = hash * 31 + static_cast<std::size_t>(key.pixelSize);
    hash = hash * 31 + static_cast<std::size_t>(key.rim64);
    return hash * 2 + (key.embolden ? 1 : 0);
}

GlyphCache::GlyphCache(int atlasPageSize, int atlasMaxPages) : atlas(atlasPageSize, atlasMaxPages)
{
}

const GlyphCache::Entry& GlyphCache::Get(const FontFace& face, std::uint32_t glyph, int pixelSize,
                                         bool embolden, int rim64)
{
    // Sizes 300 and 400 both become 256 here and share one entry.
    const Key key{&face, glyph, std::clamp(pixelSize, 1, maxPixelSize), embolden, std::max(rim64, 0)};
    // The entry goes in before rendering, so a failure is remembered too and not tried again until
    // Clear. The map keeps element addresses when it grows, so returned references outlive later
    // insertions.
    auto [it, added] = entries.try_emplace(key);
    if (!added) return it->second;
    Entry& entry = it->second;
    if (face.Rasterize(glyph, key.pixelSize, embolden, key.rim64, scratch) && scratch.width > 0)
    {
        if (std::optional<GlyphAtlas::Region> region =
                atlas.Add(scratch.width, scratch.height, scratch.pixels))
        {
            entry.inAtlas = true;
            entry.region = *region;
            entry.left = scratch.left;
            entry.top = scratch.top;
        }
    }
    return entry;
}

void GlyphCache::Clear()
{
    entries.clear();
    atlas.Clear();
}

} // namespace engine
