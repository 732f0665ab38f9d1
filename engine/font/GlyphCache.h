#pragma once

#include "engine/font/FontFace.h"
#include "engine/font/GlyphAtlas.h"

#include <cstdint>
#include <unordered_map>

namespace engine
{

// Rendered glyphs keyed by face, glyph id, pixel size, synthetic bold and rim, each rendered once
// and packed into the atlas it owns. Pixel sizes are clamped to 1..maxPixelSize; larger text
// scales the bitmaps up, so a rim's width must be given in the pixels of the clamped size.
class GlyphCache final
{
public:
    struct Entry
    {
        // False for a glyph without ink (a space), or one that failed to render or found no room.
        bool inAtlas = false;
        GlyphAtlas::Region region;
        // The bitmap's left and top edges relative to the pen on the baseline, in pixels, y up.
        int left = 0;
        int top = 0;
    };

    static constexpr int maxPixelSize = 256;

    explicit GlyphCache(int atlasPageSize = 1024, int atlasMaxPages = 16);

    // The glyph, or with rim64 > 0 its outline grown by rim64 / 64 pixels of the clamped size (see
    // FontFace::Rasterize). The entry stays valid until Clear.
    const Entry& Get(const FontFace& face, std::uint32_t glyph, int pixelSize, bool embolden, int rim64 = 0);

    const GlyphAtlas& Atlas() const { return atlas; }
    GlyphAtlas& Atlas() { return atlas; }

    // Forgets every glyph and clears the atlas (its Generation grows), e.g. on low memory.
    void Clear();

private:
    struct Key
    {
        const FontFace* face;
        std::uint32_t glyph;
        int pixelSize;
        bool embolden;
        int rim64;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const;
    };

    GlyphAtlas atlas;
    std::unordered_map<Key, Entry, KeyHash> entries;
    GlyphBitmap scratch;
};

} // namespace engine
