#pragma once

#include "engine/font/FontLibrary.h"
#include "engine/font/LineBreaker.h"
#include "engine/font/RichText.h"
#include "engine/font/TextLayout.h"
#include "engine/font/TextSettings.h"
#include "engine/font/TextShaper.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Lays a text out from scratch: tags, line-break opportunities, shaping, wrapping at the fixed or
// auto-fitted size, bidirectional reordering of each line, alignment, and glyph quads (rendering missing
// glyphs into the library's atlas). TextGenerator caches what it builds. Keeps its working buffers between
// calls, and the shaping of the last two texts: a text built again in another rectangle is wrapped and
// placed, not shaped.
//
// Line metrics come from the regular face of the text's font at each line's largest size: the
// first baseline lies one ascender below the block's top, each further baseline lineSpacing x
// (ascender - descender + line gap) below the one before, and the block ends a descender and the
// line gap below the last baseline. Lines wrap greedily at the last break opportunity that fits;
// a word wider than the line breaks between clusters. A soft hyphen is drawn, as the face's
// hyphen-minus, only where it is the last thing on a line.
class TextLayoutBuilder final
{
public:
    explicit TextLayoutBuilder(FontLibrary& library);

    void Build(std::u16string_view text, const TextSettings& settings, TextLayout& out);

private:
    struct ClusterMetrics
    {
        // The advance is scaled x factor + spacing (factor: fitted size / font size).
        float scaled = 0.0f;
        float spacing = 0.0f;
        // For a soft hyphen, the same for the hyphen shown at a line end.
        float hyphenScaled = 0.0f;
        float hyphenSpacing = 0.0f;
        std::uint32_t hyphenGlyph = 0;
        float size = 0.0f;
    };
    struct LineSpan
    {
        int first = 0;
        int end = 0;
        float width = 0.0f;
        float size = 0.0f;
        // The soft hyphen shown at the line's end, or -1.
        int hyphenCluster = -1;
    };
    struct Wrapped
    {
        std::vector<LineSpan> lines;
        float maxWidth = 0.0f;
        bool brokeInsideWord = false;
    };

    void Measure(const TextSettings& settings);
    void Wrap(float factor, bool wrap, float maxWidth, Wrapped& out) const;
    void FinishLine(int first, int end, float factor, Wrapped& out) const;
    float Advance(int cluster, float factor, bool asHyphen) const;
    float BlockHeight(const Wrapped& wrapped, int lineCount, float factor, float lineSpacing) const;
    bool Fits(const Wrapped& wrapped, const TextSettings& settings, float factor) const;
    void Place(std::u16string_view text, const TextSettings& settings, float factor, TextLayout& out);
    // Fills displayOrder with the span's clusters from left to right; returns the width of the
    // spaces that hang past the line's end.
    float DisplayOrder(const LineSpan& span, std::uint8_t paragraphLevel, float factor);
    // Align by geometry: moves a middle-aligned layout holding right-to-left ink up or down so
    // that its shown ink is centred in the rectangle.
    static void CentreInk(const TextSettings& settings, TextLayout& out);
    void AddGlyph(const ShapedGlyph& glyph, const ShapedCluster& cluster, float em, Vec2 origin, bool draw,
                  const TextSettings& settings, int character, TextLayout& out, Rect& bounds, bool& hasInk);
    // The quad of a glyph's bitmap at `at` (the pen moved by the glyph's offset) in a font of em
    // units, rendered at pixelSize pixels per em; slant shears it about origin's baseline.
    TextLayout::Glyph Quad(const GlyphCache::Entry& entry, Vec2 at, Vec2 origin, float em, int pixelSize,
                           float slant) const;

    // A text as shaped and measured, with what that depends on: everything but the rectangle,
    // the alignment, the overflow modes, the line spacing and the auto-fit range.
    struct Shaping
    {
        bool Holds(std::u16string_view otherText, bool otherRichText, const CharStyle& otherBase,
                   const std::vector<const Font*>& otherChain, float otherLetterSpacing) const;

        bool valid = false;
        std::u16string text;
        bool richText = true;
        CharStyle base;
        std::vector<const Font*> chain;
        float letterSpacing = 0.0f;
        RichText rich;
        std::vector<LineBreaker::Break> breaks;
        ShapedText shaped;
        std::vector<ClusterMetrics> metrics;
    };

    // Its line breaker and shaper are the library's, shared by every builder.
    FontLibrary& library;
    // The shaping the layout uses, and the one before (swapped in when its text comes back).
    Shaping current;
    Shaping previous;
    // The font chain of the text being built: its font, then the library's fallbacks.
    std::vector<const Font*> chain;
    Wrapped wrapped;
    Wrapped unwrapped;
    // The line being placed: its clusters' levels and their display order.
    std::vector<std::uint8_t> lineLevels;
    std::vector<std::int32_t> displayOrder;
    // Line metrics of the current text's font in ems.
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineGap = 0.0f;
    bool warnedNoFont = false;
};

} // namespace engine
