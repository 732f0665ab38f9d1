/*
 * Times one text generator call on the same tagged paragraph in three ways: a full layout at a
 * fixed size, a full layout with auto-fit, and a repeat answered from the cache. The benchmarks
 * share one font library, but each has its own generator and calls Generate once before its timed
 * loop, so first-use work stays out of the figures.
 */
#include "engine/font/FontLibrary.h"
#include "engine/font/TextGenerator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

engine::FontLibrary& SystemFonts()
{
    // Built on the first call and kept until the process ends; fonts are added only while the
    // fallback list is empty, so later benchmarks reuse those already loaded.
    static engine::FontLibrary library;
    if (library.Fallbacks().empty()) library.AddSystemFonts();
    return library;
}

// About 2,000 code units of lesson-like prose with a few tags and soft hyphens.
std::u16string Paragraph()
{
    const std::u16string sentence =
        u"In the beginning God created the heaven and the earth, and the <color=#3366CCFF>light</color> "
        u"was good; the chil\u00ADdren <b>read</b> and an\u00ADswer every question. ";
    std::u16string text;
    // The size is tested before appending, so no sentence or tag is cut: 12 sentences of 158 units
    // give 1896, and a 13th would make 2054.
    while (text.size() + sentence.size() <= 2000)
        text += sentence;
    return text;
}

engine::TextSettings ParagraphSettings()
{
    engine::TextSettings settings;
    settings.fontSize = 40.0f;
    settings.width = 1200.0f;
    settings.height = 4000.0f;
    settings.alignment = engine::TextAlignment::UpperCenter;
    return settings;
}

// A full layout: tags, line breaks, shaping, wrapping, glyph quads (glyphs already rendered).
void BM_TextLayoutParagraph(benchmark::State& state)
{
    engine::TextGenerator generator(SystemFonts());
    const std::u16string text = Paragraph();
    const engine::TextSettings settings = ParagraphSettings();
    generator.Generate(text, settings);
    for (auto _ : state)
    {
        // Without this, Generate would return the stored layout and the loop would time a lookup.
        generator.ClearCache();
        benchmark::DoNotOptimize(generator.Generate(text, settings).glyphs.data());
    }
    // Counts code units, tags and soft hyphens included, so the rate is not one of visible glyphs.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

// The same paragraph auto-fitted between 10 and 60 into a smaller box.
void BM_TextLayoutParagraphAutoFit(benchmark::State& state)
{
    engine::TextGenerator generator(SystemFonts());
    const std::u16string text = Paragraph();
    engine::TextSettings settings = ParagraphSettings();
    settings.height = 1200.0f;
    settings.autoFit = true;
    settings.autoFitMinSize = 10;
    settings.autoFitMaxSize = 60;
    generator.Generate(text, settings);
    for (auto _ : state)
    {
        generator.ClearCache();
        benchmark::DoNotOptimize(generator.Generate(text, settings).glyphs.data());
    }
}
BENCHMARK(BM_TextLayoutParagraphAutoFit)->Unit(benchmark::kMicrosecond);

// The unchanged paragraph laid out again: served from the cache.
void BM_TextLayoutParagraphCached(benchmark::State& state)
{
    engine::TextGenerator generator(SystemFonts());
    const std::u16string text = Paragraph();
    const engine::TextSettings settings = ParagraphSettings();
    // Fills the cache, so even the first timed call finds the layout there.
    generator.Generate(text, settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Generate(text, settings).glyphs.data());
}
BENCHMARK(BM_TextLayoutParagraphCached)->Unit(benchmark::kMicrosecond);

} // namespace
