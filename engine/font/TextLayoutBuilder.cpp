/*
 * Turns a text and its settings into lines, a character table and textured glyph quads. Build
 * picks the fonts, then parses, finds breaks and shapes, or reuses one of the last two shapings;
 * it tries sizes when auto-fit is on, and finally wraps and places. Shaping is independent of the
 * final size: Wrap, Fits and Place take a factor that scales it, so trying a size needs no new
 * shaping. The steps hand results on through members such as current, wrapped and displayOrder, so
 * their order matters.
 */
#include "engine/font/TextLayoutBuilder.h"

#include "engine/core/Log.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine
{

namespace
{

// Widths and heights within this of the rectangle still fit (float sums of advances).
constexpr float fitTolerance = 1e-3f;
// Horizontal shift per unit of height of the synthetic italic.
constexpr float italicSlant = 0.2f;

// A right-to-left paragraph starts at the right: left alignment (its start) places it there,
// unless the settings keep left at the left.
float AlignX(const TextSettings& settings, bool rightToLeft)
{
    // Alignment values are read as rows of three: value 5 is column 5 % 3 = 2 and row 5 / 3 = 1,
    // so 1.0 across and 0.5 down. The enum's order must keep to this.
    int column = static_cast<int>(settings.alignment) % 3;
    if (rightToLeft && settings.leftIsStart && column == 0) column = 2;
    return static_cast<float>(column) * 0.5f;
}

// The share of the free height that goes above the text: 0 at the top, 0.5 in the middle, 1 at the
// bottom.
float AlignY(TextAlignment alignment)
{
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

Rect Union(const Rect& a, const Rect& b)
{
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}

} // namespace

TextLayoutBuilder::TextLayoutBuilder(FontLibrary& fontLibrary) : library(fontLibrary)
{
}

// Whether this shaping can be used again for the given input. Letter spacing counts because
// Measure stores it, and base carries size and colour, so a change of either shapes anew. The
// rectangle, alignment and line spacing are left out: they only matter to the later steps.
bool TextLayoutBuilder::Shaping::Holds(std::u16string_view otherText, bool otherRichText,
                                       const CharStyle& otherBase, const std::vector<const Font*>& otherChain,
                                       float otherLetterSpacing) const
{
    return valid && richText == otherRichText && letterSpacing == otherLetterSpacing && base == otherBase &&
           chain == otherChain && text == otherText;
}

void TextLayoutBuilder::Build(std::u16string_view text, const TextSettings& settings, TextLayout& out)
{
    const Font* font = settings.font != nullptr ? settings.font : library.DefaultFont();
    chain.clear();
    // In ems. Without a font these values stay, so a line is still 0.8 + 0.2 = 1 em high.
    ascender = 0.8f;
    descender = -0.2f;
    lineGap = 0.0f;
    if (font != nullptr)
    {
        chain.push_back(font);
        for (const Font* fallback : library.Fallbacks())
            if (fallback != font) chain.push_back(fallback);
        // Line metrics come from this one face, even where a fallback or a bold face draws the
        // glyphs, so line heights do not depend on which characters occur.
        ascender = font->Regular().Ascender();
        descender = font->Regular().Descender();
        lineGap = font->Regular().LineGap();
    }
    else if (!warnedNoFont)
    {
        Log::Warning("TextLayoutBuilder: no font loaded; texts lay out without glyphs");
        warnedNoFont = true;
    }

    // Auto-fit scales everything, tag sizes included, by fitted size / font size.
    const float reference = settings.autoFit && settings.fontSize <= 0.0f
                                ? static_cast<float>(std::max(1, settings.autoFitMaxSize))
                                : settings.fontSize;
    const bool bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool italic =
        settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
    // Shaping is measured at the reference size and scaled later. With auto-fit, font size 0 and a
    // maximum of 40, the reference is 40; trying 20 means factor 0.5, and a <size=80> passage then
    // comes out at 40. In that case the lower bound of 1 also keeps the divisions by reference
    // away from zero.
    const CharStyle base{settings.color, reference, bold, italic};
    // Measuring one text in several rectangles (fitting it) lays it out again and again, and a
    // probe of another text (its longest word) may come between: the last two shapings are kept.
    if (!current.Holds(text, settings.richText, base, chain, settings.letterSpacing))
    {
        // Brings the older shaping forward. If that does not match either, it is the one
        // overwritten, and the more recent one survives in previous.
        std::swap(current, previous);
        if (!current.Holds(text, settings.richText, base, chain, settings.letterSpacing))
        {
            current.text.assign(text);
            current.richText = settings.richText;
            current.base = base;
            current.chain = chain;
            current.letterSpacing = settings.letterSpacing;
            current.valid = true;
            current.rich = RichText::Parse(text, settings.richText, base);
            // Breaks are found in the visible text, without tags, so they are indexed like
            // ShapedCluster::start and not like the source text.
            library.Breaker().Find(current.rich.visible, current.breaks);
            library.Shaper().Shape(current.rich, chain, current.shaped);
            // Needs the styles and clusters filled just above.
            Measure(settings);
        }
    }

    const bool wrap = settings.horizontalOverflow == HorizontalOverflow::Wrap;
    float factor = 1.0f;
    out.fontSize = settings.fontSize;
    if (settings.autoFit)
    {
        // Bisection: fitting is taken to hold for every size below one that fits.
        int low = std::max(1, std::min(settings.autoFitMinSize, settings.autoFitMaxSize));
        // The two limits may come in either order, and neither goes below 1.
        int high = std::max(1, std::max(settings.autoFitMinSize, settings.autoFitMaxSize));
        // When no size fits, the search ends on the smallest one, best stays there and out.fits
        // becomes false.
        int best = low;
        while (low <= high)
        {
            // Between 10 and 40 the first try is 25; if it fits, the next is 26 + 14 / 2 = 33. At
            // most five tries settle these 31 sizes.
            const int middle = low + (high - low) / 2;
            Wrap(static_cast<float>(middle) / reference, wrap, settings.width, wrapped);
            if (Fits(wrapped, settings, static_cast<float>(middle) / reference))
            {
                best = middle;
                low = middle + 1;
            }
            else
                high = middle - 1;
        }
        factor = static_cast<float>(best) / reference;
        out.fontSize = static_cast<float>(best);
    }
    // Wrapped again even after a search, since wrapped holds the last size tried, which need not
    // be the best one.
    Wrap(factor, wrap, settings.width, wrapped);
    // The preferred width ignores the rectangle, so it takes a second pass that ends lines at
    // mandatory breaks only; the width of 0 is not looked at when wrap is false.
    if (wrap) Wrap(factor, false, 0.0f, unwrapped);
    out.preferredWidth = (wrap ? unwrapped : wrapped).maxWidth;
    out.fits = Fits(wrapped, settings, factor);
    out.outline = settings.outline;
    out.shadow = settings.shadow;
    // Reads wrapped and current as left by the steps above, and CentreInk then shifts what it has
    // placed.
    Place(text, settings, factor, out);
    if (settings.alignByGeometry) CentreInk(settings, out);
}

// Stores each cluster's advance at the reference size in two parts, one that scales with the font
// size and the letter spacing, which does not. Advance joins them: 30 scaled and 2 of spacing at
// factor 0.5 give 15 + 2 = 17.
void TextLayoutBuilder::Measure(const TextSettings& settings)
{
    current.metrics.assign(current.shaped.clusters.size(), {});
    for (std::size_t c = 0; c < current.shaped.clusters.size(); ++c)
    {
        const ShapedCluster& cluster = current.shaped.clusters[c];
        ClusterMetrics& metric = current.metrics[c];
        metric.size = current.rich.styles[cluster.style].size;
        const float bold = cluster.syntheticBold ? FontFace::syntheticBoldStrength * metric.size : 0.0f;
        // A cluster without an advance gets neither bold widening nor letter spacing, so it stays
        // at width zero.
        if (cluster.advance > 0.0f)
        {
            metric.scaled = cluster.advance * metric.size + bold;
            metric.spacing = settings.letterSpacing;
        }
        if (cluster.kind == ShapedCluster::Kind::SoftHyphen && cluster.face != nullptr)
        {
            // A soft hyphen has its visible form measured in advance, because Wrap must know
            // whether the hyphen would fit before it accepts a break there.
            metric.hyphenGlyph = cluster.face->GlyphIndex(U'-');
            metric.hyphenScaled = cluster.face->GlyphAdvance(metric.hyphenGlyph) * metric.size + bold;
            metric.hyphenSpacing = settings.letterSpacing;
        }
    }
}

// asHyphen is for a soft hyphen that ends a line and is therefore shown; otherwise the cluster's
// ordinary advance applies.
float TextLayoutBuilder::Advance(int cluster, float factor, bool asHyphen) const
{
    const ClusterMetrics& metric = current.metrics[static_cast<std::size_t>(cluster)];
    return asHyphen ? metric.hyphenScaled * factor + metric.hyphenSpacing
                    : metric.scaled * factor + metric.spacing;
}

// Cuts the clusters into lines at one size. x is the pen with spaces included, content is where
// the last ink ended, and only ink is held against the limit. Take a width of 100 and words of 40,
// 45 and 30, one cluster each, with spaces of 10: after the second word content is 95, its space
// hangs to 105, and the third word would reach 135, so the line ends before it with width 95.
void TextLayoutBuilder::Wrap(float factor, bool wrap, float maxWidth, Wrapped& out) const
{
    out.lines.clear();
    out.maxWidth = 0.0f;
    out.brokeInsideWord = false;
    const std::vector<ShapedCluster>& clusters = current.shaped.clusters;
    const int count = static_cast<int>(clusters.size());
    const float limit = maxWidth + fitTolerance;
    int lineStart = 0;
    while (true)
    {
        float x = 0.0f;
        float content = 0.0f;
        int lastBreak = -1;
        int lineEnd = -1;
        for (int c = lineStart; c < count && lineEnd < 0; ++c)
        {
            const ShapedCluster& cluster = clusters[static_cast<std::size_t>(c)];
            // The break before a line's first cluster is the one that ended the previous line;
            // taking it again would make an empty line and never move on.
            if (c > lineStart)
            {
                // Looked up at cluster starts only, so a break opportunity inside a ligature or
                // another cluster is ignored.
                const LineBreaker::Break opportunity =
                    current.breaks[static_cast<std::size_t>(cluster.start)];
                if (opportunity == LineBreaker::Break::Mandatory)
                {
                    lineEnd = c;
                    break;
                }
                if (wrap && opportunity == LineBreaker::Break::Allowed)
                {
                    const bool hyphen =
                        clusters[static_cast<std::size_t>(c - 1)].kind == ShapedCluster::Kind::SoftHyphen;
                    // A break after a soft hyphen counts only if the hyphen itself fits: with
                    // content 97, a hyphen of 5 and a width of 100 it is refused, and an earlier
                    // break stays in force.
                    if ((hyphen ? content + Advance(c - 1, factor, true) : content) <= limit) lastBreak = c;
                }
            }
            // Spaces hang past the line end; line current.breaks and hidden soft hyphens have no width.
            const bool ink = cluster.kind == ShapedCluster::Kind::Ink;
            const float next = x + Advance(c, factor, false);
            if (wrap && ink && next > limit)
            {
                if (lastBreak > lineStart)
                    lineEnd = lastBreak;
                else
                {
                    // No opportunity on this line: break the word before this cluster, or, for a
                    // single cluster wider than the line, after it.
                    out.brokeInsideWord = true;
                    // A line's first cluster stays on it even when too wide. So each line takes at
                    // least one cluster, and the outer loop comes to an end.
                    if (c > lineStart) lineEnd = c;
                }
                if (lineEnd >= 0) break;
            }
            x = next;
            if (ink) content = x;
        }
        if (lineEnd < 0)
        {
            // Also reached when there are no clusters: an empty text still gets one empty line,
            // and Place relies on there being a first and a last line.
            FinishLine(lineStart, count, factor, out);
            break;
        }
        FinishLine(lineStart, lineEnd, factor, out);
        lineStart = lineEnd;
    }
    // The loop looks at breaks before clusters, so the one after the whole text is handled here. A
    // text ending in a line feed gets an extra empty line, with first and end both at count.
    if (current.breaks.back() == LineBreaker::Break::Mandatory) FinishLine(count, count, factor, out);
}

// Measures the clusters from first up to, not including, end as one line and appends it. The width
// stops at the last ink or shown hyphen, while the size is the largest of all its clusters, spaces
// included.
void TextLayoutBuilder::FinishLine(int first, int end, float factor, Wrapped& out) const
{
    const std::vector<ShapedCluster>& clusters = current.shaped.clusters;
    LineSpan line{first, end};
    int last = end - 1;
    // Steps back over line break units, so that a soft hyphen directly before them is still found
    // and shown.
    while (last >= first && clusters[static_cast<std::size_t>(last)].kind == ShapedCluster::Kind::Control)
        --last;
    if (last >= first && clusters[static_cast<std::size_t>(last)].kind == ShapedCluster::Kind::SoftHyphen)
        line.hyphenCluster = last;
    float x = 0.0f;
    for (int c = first; c < end; ++c)
    {
        const ShapedCluster::Kind kind = clusters[static_cast<std::size_t>(c)].kind;
        x += Advance(c, factor, c == line.hyphenCluster);
        if (kind == ShapedCluster::Kind::Ink || c == line.hyphenCluster) line.width = x;
        line.size = std::max(line.size, current.metrics[static_cast<std::size_t>(c)].size);
    }
    // With no cluster to take a size from, the style in force after the text decides, so an open
    // <size> tag sets the height of a final empty line.
    if (first == end) line.size = current.rich.styles[current.rich.endStyle].size;
    out.maxWidth = std::max(out.maxWidth, line.width);
    out.lines.push_back(line);
}

// Height from the top of the first line to the bottom of the last. With ascender 0.8, descender
// -0.2, no gap, two lines of size 10, factor 1 and line spacing 1.5 it is 8 + 15 + 2 = 25. Place
// steps its baselines by the same amounts, so the two must change together.
float TextLayoutBuilder::BlockHeight(const Wrapped& lines, int lineCount, float factor,
                                     float lineSpacing) const
{
    if (lineCount <= 0) return 0.0f;
    const float pitch = ascender - descender + lineGap;
    float height = ascender * lines.lines[0].size * factor;
    for (int i = 1; i < lineCount; ++i)
        height += lineSpacing * pitch * lines.lines[static_cast<std::size_t>(i)].size * factor;
    return height + (pitch - ascender) * lines.lines[static_cast<std::size_t>(lineCount - 1)].size * factor;
}

// A word broken inside counts as not fitting, even if the resulting lines lie within the
// rectangle; this drives auto-fit to a smaller size instead of splitting words.
bool TextLayoutBuilder::Fits(const Wrapped& lines, const TextSettings& settings, float factor) const
{
    return !lines.brokeInsideWord && lines.maxWidth <= settings.width + fitTolerance &&
           BlockHeight(lines, static_cast<int>(lines.lines.size()), factor, settings.lineSpacing) <=
               settings.height + fitTolerance;
}

// Turns wrapped into the final layout: lines from the top down, clusters of each line from left to
// right, then the entries for tags and for the end of the text. Truncated lines are placed as
// well, so that their characters have positions, but they get no quads.
void TextLayoutBuilder::Place(std::u16string_view text, const TextSettings& settings, float factor,
                              TextLayout& out)
{
    out.lines.clear();
    out.glyphs.clear();
    out.glyphs.reserve(current.shaped.glyphs.size() + wrapped.lines.size());
    out.rims.clear();
    out.characters.assign(text.size() + 1, {});
    // The origin is the pivot: a pivot of 0.5, 0.5 in a 200 x 100 rectangle puts its lower-left
    // corner at -100, -50.
    out.rect = {-settings.pivot.x * settings.width, -settings.pivot.y * settings.height, settings.width,
                settings.height};
    const int total = static_cast<int>(wrapped.lines.size());
    int shown = total;
    if (settings.verticalOverflow == VerticalOverflow::Truncate)
    {
        // Counts whole lines for as long as the block fits. It can stay 0 when even the first line
        // is too high.
        shown = 0;
        while (shown < total && BlockHeight(wrapped, shown + 1, factor, settings.lineSpacing) <=
                                    settings.height + fitTolerance)
            ++shown;
    }
    const float blockHeight = BlockHeight(wrapped, shown, factor, settings.lineSpacing);
    out.preferredHeight = BlockHeight(wrapped, total, factor, settings.lineSpacing);
    out.visibleLineCount = shown;
    out.renderedSize = {0.0f, blockHeight};
    // The free height is negative when the text overflows. With a height of 100, a block of 140
    // and middle alignment, the top lies 20 above the rectangle and the bottom 20 below it.
    const float top = out.rect.YMax() - (settings.height - blockHeight) * AlignY(settings.alignment);
    const float pitch = ascender - descender + lineGap;

    const std::vector<ShapedCluster>& clusters = current.shaped.clusters;
    float baseline = 0.0f;
    for (int i = 0; i < total; ++i)
    {
        const LineSpan& span = wrapped.lines[static_cast<std::size_t>(i)];
        TextLayout::Line line;
        line.height = pitch * span.size * factor;
        const float ascent = ascender * span.size * factor;
        // A line moves down by its own height, so large text makes room above itself, not above
        // the next line.
        baseline = i == 0 ? top - ascent : baseline - settings.lineSpacing * line.height;
        line.baseline = baseline;
        line.top = baseline + ascent;
        line.width = span.width;
        // An empty line belongs to the paragraph of the line break before it.
        const int paragraphCluster = span.first < span.end ? span.first : span.first - 1;
        const std::uint8_t paragraphLevel =
            paragraphCluster >= 0 ? clusters[static_cast<std::size_t>(paragraphCluster)].paragraphLevel : 0;
        // In the bidirectional algorithm odd levels run right to left and even ones left to right.
        line.rightToLeft = (paragraphLevel & 1) != 0;
        line.x = out.rect.x + (settings.width - span.width) * AlignX(settings, line.rightToLeft);
        line.firstCharacter =
            span.first < span.end
                ? current.rich.visibleToSource[static_cast<std::size_t>(clusters[span.first].start)]
                : static_cast<int>(text.size());
        const bool visible = i < shown;
        if (visible) out.renderedSize.x = std::max(out.renderedSize.x, span.width);

        // Fills displayOrder for this line, so it must come before the loop below. In a
        // right-to-left line the trailing spaces are the leftmost clusters; starting the pen that
        // much further left makes the content begin exactly at line.x.
        const float hanging = DisplayOrder(span, paragraphLevel, factor);
        float pen = line.rightToLeft ? line.x - hanging : line.x;
        for (const int c : displayOrder)
        {
            const ShapedCluster& cluster = clusters[static_cast<std::size_t>(c)];
            const bool rightToLeft = (cluster.level & 1) != 0;
            const bool asHyphen = c == span.hyphenCluster;
            const float advance = Advance(c, factor, asHyphen);
            const float em = current.metrics[static_cast<std::size_t>(c)].size * factor;
            const int source = current.rich.visibleToSource[static_cast<std::size_t>(cluster.start)];
            const int glyphStart = static_cast<int>(out.glyphs.size());
            // An empty box on the baseline, which stays as it is when no glyph of the cluster has
            // ink.
            Rect bounds{pen, baseline, 0.0f, 0.0f};
            bool hasInk = false;
            if (cluster.face != nullptr && asHyphen)
            {
                const ClusterMetrics& metric = current.metrics[static_cast<std::size_t>(c)];
                // The shown hyphen is not among the shaped glyphs, so one is made here. Its
                // advance can be 0 because the pen moves by the cluster's advance.
                const ShapedGlyph hyphen{metric.hyphenGlyph, 0.0f, 0.0f, 0.0f,
                                         cluster.face->GlyphExtents(metric.hyphenGlyph)};
                AddGlyph(hyphen, cluster, em, {pen, baseline}, visible, settings, source, out, bounds,
                         hasInk);
            }
            else if (cluster.face != nullptr)
            {
                float glyphX = pen;
                for (int g = cluster.firstGlyph; g < cluster.firstGlyph + cluster.glyphCount; ++g)
                {
                    const ShapedGlyph& glyph = current.shaped.glyphs[static_cast<std::size_t>(g)];
                    AddGlyph(glyph, cluster, em, {glyphX, baseline}, visible, settings, source, out, bounds,
                             hasInk);
                    // Inside a cluster, glyphs follow one another by their own advances. The pen
                    // itself moves by the cluster's whole advance, which also holds bold widening
                    // and letter spacing.
                    glyphX += glyph.advance * em;
                }
            }
            const int glyphCount = static_cast<int>(out.glyphs.size()) - glyphStart;
            for (int unit = cluster.start; unit < cluster.end; ++unit)
            {
                TextLayout::Character& character = out.characters[static_cast<std::size_t>(
                    current.rich.visibleToSource[static_cast<std::size_t>(unit)])];
                const bool first = unit == cluster.start;
                // Later units sit at the cluster's reading end. With the pen at 50 and an advance
                // of 20, left to right puts the first unit at 50 and the others at 70; right to
                // left puts all of them at 50, since reading ends at the left edge.
                character.cursor = {first || rightToLeft ? pen : pen + advance, line.top};
                character.rightToLeft = rightToLeft;
                character.advance = first ? advance : 0.0f;
                character.bounds = bounds;
                character.line = i;
                character.cluster = source;
                // The later units get an empty range just past the cluster's glyphs.
                character.glyphStart = first ? glyphStart : glyphStart + glyphCount;
                character.glyphCount = first ? glyphCount : 0;
                character.visible = visible;
            }
            pen += advance;
        }
        out.lines.push_back(line);
    }

    // Tags sit where the pen is after the shown unit before them, on its line.
    Vec2 pen{out.lines[0].x, out.lines[0].top};
    int penLine = 0;
    int penGlyph = 0;
    // Goes through the source in reading order, unlike the placement above. Tags ahead of the
    // first shown unit keep the starting pen, at the first line's x.
    for (std::size_t source = 0; source < text.size(); ++source)
    {
        TextLayout::Character& character = out.characters[source];
        if (current.rich.sourceToVisible[source] >= 0)
        {
            pen = {character.rightToLeft ? character.cursor.x : character.cursor.x + character.advance,
                   character.cursor.y};
            penLine = character.line;
            penGlyph = character.glyphStart + character.glyphCount;
            continue;
        }
        const TextLayout::Line& line = out.lines[static_cast<std::size_t>(penLine)];
        character.cursor = pen;
        character.bounds = {pen.x, line.baseline, 0.0f, 0.0f};
        character.line = penLine;
        character.cluster = static_cast<int>(source);
        // An empty range, placed after the glyphs of the shown unit before the tag.
        character.glyphStart = penGlyph;
        character.isTag = true;
        character.visible = penLine < shown;
    }
    // The entry past the end: after the last character, or at the start of a final empty line.
    const TextLayout::Line& last = out.lines.back();
    // Only an empty text or a final line break leaves a line with first equal to end; lines in the
    // middle hold at least their line break's cluster.
    const bool endsEmpty = wrapped.lines.back().first == wrapped.lines.back().end;
    TextLayout::Character& end = out.characters.back();
    end.line = endsEmpty ? total - 1 : penLine;
    end.cursor = endsEmpty ? Vec2{last.x, last.top} : pen;
    end.bounds = {end.cursor.x, out.lines[static_cast<std::size_t>(end.line)].baseline, 0.0f, 0.0f};
    end.cluster = static_cast<int>(text.size());
    end.glyphStart = static_cast<int>(out.glyphs.size());
    end.visible = end.line < shown;
}

// Shifts the text vertically so that its ink, not its line metrics, is centred in the rectangle.
// It acts only with middle alignment and when some drawn character runs right to left. With ink
// from -10 to 30 around a rectangle centre of 0, the shift is 0 - 0.5 * 20 = -10 and the ink ends
// up from -20 to 20.
void TextLayoutBuilder::CentreInk(const TextSettings& settings, TextLayout& out)
{
    // The exact comparison works because AlignY yields multiples of 0.5, which floats hold
    // exactly.
    if (AlignY(settings.alignment) != 0.5f) return;
    bool rightToLeft = false;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const TextLayout::Character& character : out.characters)
    {
        if (!character.visible || character.glyphCount == 0 || character.bounds.height <= 0.0f) continue;
        rightToLeft = rightToLeft || character.rightToLeft;
        low = std::min(low, character.bounds.y);
        high = std::max(high, character.bounds.YMax());
    }
    // Also leaves when nothing was drawn, while low and high still hold their extreme starting
    // values.
    if (!rightToLeft) return;
    const float shift = out.rect.y + 0.5f * out.rect.height - 0.5f * (low + high);
    // Quads, rims, characters and lines must all take the same shift, or carets and bounds would
    // no longer match the drawn glyphs.
    for (std::vector<TextLayout::Glyph>* quads : {&out.glyphs, &out.rims})
        for (TextLayout::Glyph& glyph : *quads)
            for (Vec2& corner : glyph.positions)
                corner.y += shift;
    for (TextLayout::Character& character : out.characters)
    {
        character.cursor.y += shift;
        character.bounds.y += shift;
    }
    for (TextLayout::Line& line : out.lines)
    {
        line.top += shift;
        line.baseline += shift;
    }
}

// Fills displayOrder with the line's cluster indices from left to right, and returns how much of
// its advance lies outside span.width, which is the hanging spaces.
float TextLayoutBuilder::DisplayOrder(const LineSpan& span, std::uint8_t paragraphLevel, float factor)
{
    const std::vector<ShapedCluster>& clusters = current.shaped.clusters;
    const int count = span.end - span.first;
    lineLevels.resize(static_cast<std::size_t>(count));
    displayOrder.resize(static_cast<std::size_t>(count));
    float total = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        const int c = span.first + k;
        lineLevels[static_cast<std::size_t>(k)] = clusters[static_cast<std::size_t>(c)].level;
        total += Advance(c, factor, c == span.hyphenCluster);
    }
    // Spaces and breaks at the line's end take the paragraph's level (rule L1): they hang at the
    // line's end in the paragraph's direction, whatever run they followed.
    for (int k = count - 1; k >= 0; --k)
    {
        const int c = span.first + k;
        const ShapedCluster::Kind kind = clusters[static_cast<std::size_t>(c)].kind;
        // Stops at the last cluster with something to show; a soft hyphen shown at the line's end
        // counts as such and keeps its own level.
        if (c == span.hyphenCluster ||
            (kind != ShapedCluster::Kind::Space && kind != ShapedCluster::Kind::Control))
            break;
        lineLevels[static_cast<std::size_t>(k)] = paragraphLevel;
    }
    // Gives for each place from the left the index within the line: levels 0 0 1 1 0 become 0 1 3
    // 2 4. Adding span.first makes them cluster indices, so for a line starting at cluster 10 they
    // are 10 11 13 12 14.
    if (count > 0) ubidi_reorderVisual(lineLevels.data(), count, displayOrder.data());
    for (std::int32_t& index : displayOrder)
        index += span.first;
    return total - span.width;
}

// Widens bounds by one glyph's ink and, when draw is set, appends its quad and any rim. Bounds
// come from the font's extents and quads from the rendered bitmap, so truncated lines have bounds
// without rendering anything. origin is the glyph's starting point on the baseline; at adds the
// glyph's own offset.
void TextLayoutBuilder::AddGlyph(const ShapedGlyph& glyph, const ShapedCluster& cluster, float em,
                                 Vec2 origin, bool draw, const TextSettings& settings, int character,
                                 TextLayout& out, Rect& bounds, bool& hasInk)
{
    const float slant = cluster.syntheticItalic ? italicSlant : 0.0f;
    const Vec2 at{origin.x + glyph.offsetX * em, origin.y + glyph.offsetY * em};
    if (glyph.extents.width > 0.0f && glyph.extents.height > 0.0f)
    {
        // Half the bold strength goes on each side, so the ink grows by the full strength in width
        // and height.
        const float grow = cluster.syntheticBold ? FontFace::syntheticBoldStrength * em * 0.5f : 0.0f;
        Rect ink{at.x + glyph.extents.x * em - grow, at.y + glyph.extents.y * em - grow,
                 glyph.extents.width * em + 2.0f * grow, glyph.extents.height * em + 2.0f * grow};
        // The slant moves points in proportion to their height over the baseline. Ink from -5 to
        // 20 at slant 0.2 shifts by -1 at the bottom and 4 at the top, so the box starts 1 further
        // left and is 5 wider.
        const float shiftBottom = slant * (ink.y - origin.y);
        const float shiftTop = slant * (ink.YMax() - origin.y);
        ink.x += std::min(shiftBottom, shiftTop);
        ink.width += std::abs(shiftTop - shiftBottom);
        // The first ink replaces the empty starting box; a union with it would pull the pen
        // position into the bounds.
        bounds = hasInk ? Union(bounds, ink) : ink;
        hasInk = true;
    }
    if (!draw || em <= 0.0f) return;
    // An em of 20 units at 1.5 pixels per unit is rendered at 30 pixels. Rounding and clamping
    // change only the bitmap's resolution, because Quad scales it back to em.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(em * settings.pixelsPerUnit)), 1, GlyphCache::maxPixelSize);
    GlyphCache& cache = library.Glyphs();
    const GlyphCache::Entry& entry = cache.Get(*cluster.face, glyph.glyph, pixelSize, cluster.syntheticBold);
    // A space, a failed rendering or a full atlas ends here, with the bounds already updated.
    if (!entry.inAtlas) return;
    TextLayout::Glyph quad = Quad(entry, at, origin, em, pixelSize, slant);
    quad.color = current.rich.styles[cluster.style].color;
    quad.character = character;
    out.glyphs.push_back(quad);
    // A rim of 3 units at em 20 and 30 pixels is 3 / 20 * 30 * 64 = 288, or 4.5 pixels. At em 512,
    // clamped to 256 pixels, it is 96, or 1.5 pixels that each stand for 2 units.
    const float rim = TextLayout::WideOutlineWidth(settings.outline);
    if (rim <= 0.0f) return;
    // The rim is grown in the bitmap's own pixels, which stand for more than a pixel each when the
    // size is clamped, so that it keeps its width in layout units at every size.
    const int rim64 =
        std::max(1, static_cast<int>(std::lround(rim / em * static_cast<float>(pixelSize) * 64.0f)));
    const GlyphCache::Entry& grown =
        cache.Get(*cluster.face, glyph.glyph, pixelSize, cluster.syntheticBold, rim64);
    // The glyph is kept without its rim, so rims can be shorter than glyphs and the two must not
    // be matched by index.
    if (!grown.inAtlas) return;
    TextLayout::Glyph rimQuad = Quad(grown, at, origin, em, pixelSize, slant);
    rimQuad.color = quad.color;
    rimQuad.character = character;
    out.rims.push_back(rimQuad);
}

// Places a cached bitmap in layout units and finds its texture coordinates. Bitmap pixels are
// scaled by em / pixelSize: at em 20 and 30 pixels, a region 15 pixels wide becomes 10 units.
TextLayout::Glyph TextLayoutBuilder::Quad(const GlyphCache::Entry& entry, Vec2 at, Vec2 origin, float em,
                                          int pixelSize, float slant) const
{
    const float unitsPerPixel = em / static_cast<float>(pixelSize);
    const float x0 = at.x + static_cast<float>(entry.left) * unitsPerPixel;
    const float x1 = x0 + static_cast<float>(entry.region.width) * unitsPerPixel;
    const float y1 = at.y + static_cast<float>(entry.top) * unitsPerPixel;
    const float y0 = y1 - static_cast<float>(entry.region.height) * unitsPerPixel;
    // Measured from the baseline and not from at.y, so a raised mark leans along the same line as
    // its letter.
    const float bottomShift = slant * (y0 - origin.y);
    const float topShift = slant * (y1 - origin.y);
    const float page = static_cast<float>(library.Atlas().PageSize());
    const float u0 = static_cast<float>(entry.region.x) / page;
    const float u1 = static_cast<float>(entry.region.x + entry.region.width) / page;
    // Page rows and layout y both run upwards, so the lower edge takes v0 and nothing is flipped.
    const float v0 = static_cast<float>(entry.region.y) / page;
    const float v1 = static_cast<float>(entry.region.y + entry.region.height) / page;
    TextLayout::Glyph quad;
    quad.positions = {Vec2{x0 + bottomShift, y0}, Vec2{x0 + topShift, y1}, Vec2{x1 + topShift, y1},
                      Vec2{x1 + bottomShift, y0}};
    quad.uvs = {Vec2{u0, v0}, Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}};
    quad.page = entry.region.page;
    return quad;
}

} // namespace engine
