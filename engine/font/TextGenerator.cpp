/*
 * Serves text layouts from a small cache and has the builder make the ones it lacks. Generate
 * looks for an entry with equal text, settings and atlas generation; failing that it fills a new
 * slot, or the least recently used one once capacity is reached.
 */
#include "engine/font/TextGenerator.h"

#include <algorithm>

namespace engine
{

TextGenerator::TextGenerator(FontLibrary& fontLibrary, std::size_t cacheCapacity)
    : library(fontLibrary), builder(fontLibrary), capacity(std::max<std::size_t>(cacheCapacity, 1))
{
}

const TextLayout& TextGenerator::Generate(std::u16string_view text, const TextSettings& settings)
{
    // A cleared atlas voids the texture coordinates of every layout made before.
    const std::uint64_t generation = library.Atlas().Generation();
    // Raised once per call, so no two entries share a lastUse and the oldest is unambiguous.
    ++useClock;
    for (Entry& entry : entries)
        if (entry.generation == generation && entry.text == text && entry.settings == settings)
        {
            ++hits;
            entry.lastUse = useClock;
            return *entry.layout;
        }
    ++misses;
    Entry* slot = nullptr;
    if (entries.size() < capacity)
    {
        entries.emplace_back();
        slot = &entries.back();
        slot->layout = std::make_unique<TextLayout>();
    }
    else
        slot = &*std::min_element(entries.begin(), entries.end(),
                                  [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    // Entries of an older generation can no longer match; they stay until their slot is reused
    // here or the cache is cleared.
    slot->text.assign(text);
    slot->settings = settings;
    slot->generation = generation;
    slot->lastUse = useClock;
    builder.Build(text, settings, *slot->layout);
    return *slot->layout;
}

void TextGenerator::ClearCache()
{
    entries.clear();
}

} // namespace engine
