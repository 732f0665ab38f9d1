#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine
{

// The CPU side of the glyph textures: square pages of 8-bit coverage (alpha), filled shelf by
// shelf. A page never moves or grows once made, so a region handed out stays valid, with the same
// texture coordinates, until Clear. A new page is opened when the others are full, up to maxPages.
//
// Pixel rows run bottom-up: row 0 of a page is its bottom row and texture coordinate v = 0, so a
// page uploads as it is (first row to texture row 0). The renderer keeps one texture per page and
// polls: a changed Generation means every page was dropped (recreate); DirtyRegion gives the part
// of a page written since its last MarkClean, all of it for a new page (upload it, then MarkClean).
class GlyphAtlas final
{
public:
    // A rectangle of pixels on one page; x, y is its lower-left pixel.
    struct Region
    {
        int page = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        friend bool operator==(const Region&, const Region&) = default;
    };

    // pageSize in pixels (a side), at least 16; maxPages at least 1.
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 16);

    // Copies a width x height bitmap (rows bottom-up, tightly packed, pixels.size() = width x
    // height) into free space. Returns nullopt when the bitmap is empty or larger than a page, or
    // when every page is full (logged once until Clear).
    std::optional<Region> Add(int width, int height, std::span<const std::uint8_t> pixels);

    int PageSize() const { return pageSize; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // pageSize x pageSize bytes, rows bottom-up; empty for a page number out of range.
    std::span<const std::uint8_t> PagePixels(int page) const;

    std::optional<Region> DirtyRegion(int page) const;
    void MarkClean(int page);

    // Grows on every change (a glyph added, a page opened, Clear).
    std::uint64_t Version() const { return version; }
    // Grows on Clear only: every region handed out before is void.
    std::uint64_t Generation() const { return generation; }
    // True once a bitmap found no room, until Clear: a good moment to clear is the next frame's
    // start, before any text is laid out again.
    bool IsFull() const { return full; }
    // Drops every page.
    void Clear();

private:
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    struct Page
    {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int top = 0;
        std::optional<Region> dirty;
    };

    std::optional<Region> Place(int width, int height);
    std::optional<Region> PlaceOnPage(int page, int width, int height);

    int pageSize;
    int maxPages;
    std::vector<Page> pages;
    std::uint64_t version = 0;
    std::uint64_t generation = 0;
    bool full = false;
};

} // namespace engine
