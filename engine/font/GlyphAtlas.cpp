/*
 * Packs 8-bit bitmaps into fixed-size square pages in memory and records which part of each page
 * has changed. Add checks the bitmap, Place finds or opens a page, PlaceOnPage picks a shelf on
 * it, and Add then copies the rows and widens the page's dirty rectangle. Space comes back only
 * through Clear, which raises the generation so that holders of old regions can tell.
 */
#include "engine/font/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine
{

GlyphAtlas::GlyphAtlas(int size, int pageLimit)
    : pageSize(std::max(size, 16)), maxPages(std::max(pageLimit, 1))
{
}

std::optional<GlyphAtlas::Region> GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> pixels)
{
    // The sign tests come first, so that no negative side reaches the size_t product.
    if (width <= 0 || height <= 0 || width > pageSize || height > pageSize ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    const std::optional<Region> region = Place(width, height);
    if (!region)
    {
        if (!full)
            Log::Warning("GlyphAtlas: all " + std::to_string(maxPages) +
                         " pages are full; glyphs are dropped");
        // This does not block later calls: a smaller bitmap may still fit on a shelf.
        full = true;
        return std::nullopt;
    }
    // Taken after Place, because opening a page can reallocate pages.
    Page& page = pages[static_cast<std::size_t>(region->page)];
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.data() + static_cast<std::size_t>(row) * width, width,
                    page.pixels.data() + static_cast<std::size_t>(region->y + row) * pageSize + region->x);
    if (!page.dirty)
        page.dirty = *region;
    else
    {
        Region& dirty = *page.dirty;
        // The far edges are worked out before x and y move. A dirty span of 0 to 10 joined with a
        // region at x 10, width 5, gives x1 = 15 and width 15.
        const int x1 = std::max(dirty.x + dirty.width, region->x + width);
        const int y1 = std::max(dirty.y + dirty.height, region->y + height);
        dirty.x = std::min(dirty.x, region->x);
        dirty.y = std::min(dirty.y, region->y);
        dirty.width = x1 - dirty.x;
        dirty.height = y1 - dirty.y;
    }
    ++version;
    return region;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::Place(int width, int height)
{
    for (int page = 0; page < PageCount(); ++page)
        if (std::optional<Region> region = PlaceOnPage(page, width, height)) return region;
    if (PageCount() >= maxPages) return std::nullopt;
    // A new page is dirty as a whole, so that its first upload also clears the texture.
    const int index = PageCount();
    pages.push_back({std::vector<std::uint8_t>(static_cast<std::size_t>(pageSize) * pageSize, 0),
                     {},
                     0,
                     Region{index, 0, 0, pageSize, pageSize}});
    ++version;
    // Cannot fail: the new page is empty and Add has refused anything larger than a page.
    return PlaceOnPage(index, width, height);
}

std::optional<GlyphAtlas::Region> GlyphAtlas::PlaceOnPage(int pageIndex, int width, int height)
{
    Page& page = pages[static_cast<std::size_t>(pageIndex)];
    // A shelf takes glyphs no more than a quarter shorter than itself, so short glyphs do not
    // waste the height of tall shelves.
    for (Shelf& shelf : page.shelves)
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.used + width <= pageSize)
        {
            // A shelf of height 20 gets here with heights 15 to 20 (15 * 4 = 60 = 20 * 3); 14
            // gives 56 and is passed on.
            const Region region{pageIndex, shelf.used, shelf.y, width, height};
            shelf.used += width;
            return region;
        }
    if (page.top + height > pageSize) return std::nullopt;
    page.shelves.push_back({page.top, height, width});
    page.top += height;
    return Region{pageIndex, 0, page.shelves.back().y, width, height};
}

std::span<const std::uint8_t> GlyphAtlas::PagePixels(int page) const
{
    if (page < 0 || page >= PageCount()) return {};
    return pages[static_cast<std::size_t>(page)].pixels;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::DirtyRegion(int page) const
{
    if (page < 0 || page >= PageCount()) return std::nullopt;
    return pages[static_cast<std::size_t>(page)].dirty;
}

void GlyphAtlas::MarkClean(int page)
{
    if (page >= 0 && page < PageCount()) pages[static_cast<std::size_t>(page)].dirty.reset();
}

void GlyphAtlas::Clear()
{
    pages.clear();
    full = false;
    ++generation;
    ++version;
}

} // namespace engine
