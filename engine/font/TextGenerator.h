#pragma once

#include "engine/font/FontLibrary.h"
#include "engine/font/TextLayout.h"
#include "engine/font/TextLayoutBuilder.h"
#include "engine/font/TextSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Lays texts out and keeps the last few layouts: a text laid out again with equal settings (every
// field of TextSettings) and the same atlas generation is served from the cache without any work.
// Give each text component its own generator (a text and its measuring probes fit in the cache);
// one generator shared by many texts evicts the least recently used layout.
//
// Texts are UTF-16 code units as the app stores them; see TextLayout for the character table.
// Never fails: a missing font gives a layout without glyphs (logged once). Main thread only.
class TextGenerator final
{
public:
    explicit TextGenerator(FontLibrary& library, std::size_t cacheCapacity = 8);

    // The layout stays valid until the next Generate or ClearCache on this generator.
    const TextLayout& Generate(std::u16string_view text, const TextSettings& settings);

    // Shorthands for the measuring queries of one layout.
    float PreferredWidth(std::u16string_view text, const TextSettings& settings)
    {
        return Generate(text, settings).preferredWidth;
    }
    float PreferredHeight(std::u16string_view text, const TextSettings& settings)
    {
        return Generate(text, settings).preferredHeight;
    }

    void ClearCache();
    std::uint64_t CacheHits() const { return hits; }
    std::uint64_t CacheMisses() const { return misses; }

private:
    struct Entry
    {
        std::u16string text;
        TextSettings settings;
        std::uint64_t generation = 0;
        std::uint64_t lastUse = 0;
        std::unique_ptr<TextLayout> layout;
    };

    FontLibrary& library;
    TextLayoutBuilder builder;
    std::size_t capacity;
    std::vector<Entry> entries;
    std::uint64_t useClock = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

} // namespace engine
