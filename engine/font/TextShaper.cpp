/*
 * Turns rich text into clusters of glyphs in reading order. Shape walks the text by code point and
 * notes a font and a script for each UTF-16 unit, settles neutral scripts and bidirectional
 * levels, and only then cuts the text into runs that agree on all of these and on weight, slant
 * and size. ShapeRun passes a run through HarfBuzz and appends the result to the output. The
 * per-unit arrays, the HarfBuzz buffer and the ICU object are members reused from call to call, so
 * one shaper works on one text at a time.
 */
#include "engine/font/TextShaper.h"

#include "engine/core/Log.h"
#include "engine/text/Utf.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>

namespace engine
{

namespace
{

// A tab is a control character to Unicode, but it is left out here so that ShapeRun can go on to
// class it as a hanging space. U+2028 and U+2029 have separator categories of their own, hence the
// two extra tests.
bool IsControl(char32_t codePoint, hb_unicode_general_category_t category)
{
    return codePoint != U'\t' && (category == HB_UNICODE_GENERAL_CATEGORY_CONTROL ||
                                  category == HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR ||
                                  category == HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR);
}

// No-break, figure and narrow no-break spaces do not break, so they never hang at a line end.
bool IsHangingSpace(char32_t codePoint, hb_unicode_general_category_t category)
{
    return codePoint == U'\t' || (category == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR &&
                                  codePoint != 0x00A0 && codePoint != 0x2007 && codePoint != 0x202F);
}

// The script alone is not enough: some marks carry a real script, as Devanagari vowel signs do, so
// the mark categories are tested too. A mark that stays in its base's font can stay in its run,
// which HarfBuzz needs to place one on the other.
bool StaysWithPrevious(hb_unicode_general_category_t category, hb_script_t script)
{
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

// Asks the face for this weight and slant, not the font as a whole, because Shape later hands that
// same face to ShapeRun.
bool Covers(const Font& font, const CharStyle& style, char32_t codePoint)
{
    return font.Face(style.bold, style.italic).face->HasCodePoint(codePoint);
}

// Returns an index into the chain, which must not be empty. A control character keeps the previous
// font even when that font lacks it, since it draws nothing; a neutral or a mark keeps it only
// when covered. Otherwise the first covering font wins. With Latin at 0 and Arabic at 1, a space
// after an Arabic letter stays at 1 if that font has a space, so the run is not split.
int PickFont(std::span<const Font* const> chain, const CharStyle& style, char32_t codePoint, int previous,
             bool control, bool staysWithPrevious)
{
    if (previous >= 0 && (control || (staysWithPrevious &&
                                      Covers(*chain[static_cast<std::size_t>(previous)], style, codePoint))))
        return previous;
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (Covers(*chain[i], style, codePoint)) return static_cast<int>(i);
    // No font has the character: the text's own font takes it and shows its missing glyph.
    return 0;
}

// Unknown counts as neutral too, so an unassigned character neither ends a run by its script nor
// passes that script on.
bool IsStrong(std::uint32_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// Neutral characters (spaces, punctuation, digits, marks) take the script of the text before
// them, or at the start the first script that follows.
void ResolveNeutralScripts(std::vector<std::uint32_t>& scripts)
{
    std::uint32_t last = HB_SCRIPT_COMMON;
    for (std::uint32_t& script : scripts)
        if (IsStrong(script))
            last = script;
        else if (IsStrong(last))
            script = last;
    // The loop has left neutrals only before the first strong entry, so this fill finishes the
    // job: Common, Latin, Common, Arabic becomes Latin, Latin, Latin, Arabic. Text without a
    // strong script is left as it was.
    const auto first = std::find_if(scripts.begin(), scripts.end(), IsStrong);
    if (first != scripts.end()) std::fill(scripts.begin(), first, *first);
}

} // namespace

// HarfBuzz returns an inert buffer, not null, when it runs out of memory, while ubidi_open can
// return null; so only bidi is tested before use.
TextShaper::TextShaper() : buffer(hb_buffer_create()), bidi(ubidi_open())
{
}

TextShaper::~TextShaper()
{
    hb_buffer_destroy(buffer);
    if (bidi != nullptr) ubidi_close(bidi);
}

void TextShaper::ResolveLevels(const std::u16string& visible)
{
    const auto count = static_cast<std::int32_t>(visible.size());
    unitLevel.assign(visible.size(), 0);
    unitParagraphLevel.assign(visible.size(), 0);
    // The arrays are already sized and zeroed here, so ShapeRun can index them after this early
    // return.
    if (count == 0 || bidi == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes each paragraph's direction from its first strong character, falling back to left
    // to right. It keeps a pointer to the text instead of a copy, so the string must outlive the
    // queries below.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(visible.data()), count, UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    // A failure in status carries through: the later calls are skipped, the loop stops, and the
    // one check after it covers every step.
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    const std::int32_t paragraphs = U_SUCCESS(status) ? ubidi_countParagraphs(bidi) : 0;
    for (std::int32_t p = 0; p < paragraphs && U_SUCCESS(status); ++p)
    {
        std::int32_t start = 0;
        std::int32_t limit = 0;
        UBiDiLevel level = 0;
        ubidi_getParagraphByIndex(bidi, p, &start, &limit, &level, &status);
        if (U_SUCCESS(status))
            std::fill(unitParagraphLevel.begin() + start, unitParagraphLevel.begin() + limit, level);
    }
    if (U_FAILURE(status))
    {
        // The loop may have filled some paragraphs before failing, so both arrays are zeroed again
        // to keep them consistent.
        unitLevel.assign(visible.size(), 0);
        unitParagraphLevel.assign(visible.size(), 0);
        if (!warnedBidi)
            Log::Warning(std::string("TextShaper: bidirectional levels failed (") + u_errorName(status) +
                         "); laying out left to right");
        warnedBidi = true;
        return;
    }
    std::copy(levels, levels + count, unitLevel.begin());
}

void TextShaper::Shape(const RichText& text, std::span<const Font* const> chain, ShapedText& out)
{
    out.clusters.clear();
    out.glyphs.clear();
    const std::u16string& visible = text.visible;
    const std::size_t count = visible.size();
    unitFont.assign(count, 0);
    unitScript.assign(count, HB_SCRIPT_COMMON);
    // Each replacement is one unit for one unit, so offsets into this copy and into visible agree.
    // The original keeps its tabs for ShapeRun to classify.
    shapingText = visible;
    // A tab shapes as a space (fonts rarely map it); it still breaks and hangs as a tab.
    std::replace(shapingText.begin(), shapingText.end(), u'\t', u' ');

    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // With an empty chain this stays -1 for every unit, so the font never splits a run and must
    // not be used as an index.
    int previous = -1;
    for (std::size_t i = 0; i < count;)
    {
        const std::size_t start = i;
        const char32_t codePoint = Utf::NextCodePoint(visible, i);
        const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, codePoint);
        const hb_script_t script = hb_unicode_script(unicode, codePoint);
        if (!chain.empty())
            previous = PickFont(chain, text.styles[text.visibleStyle[start]], codePoint, previous,
                                IsControl(codePoint, category), StaysWithPrevious(category, script));
        // Both halves of a surrogate pair get the same values: a pair at unit 4 moves i to 6, and
        // units 4 and 5 are written.
        for (std::size_t unit = start; unit < i; ++unit)
        {
            unitFont[unit] = previous;
            unitScript[unit] = script;
        }
    }
    ResolveNeutralScripts(unitScript);
    ResolveLevels(visible);

    for (std::size_t start = 0; start < count;)
    {
        const CharStyle& style = text.styles[text.visibleStyle[start]];
        std::size_t end = start + 1;
        while (end < count && unitFont[end] == unitFont[start] && unitScript[end] == unitScript[start] &&
               unitLevel[end] == unitLevel[start])
        {
            // Only a change that alters shaping ends the run. Styles that differ in other ways are
            // shaped together, so ligatures and kerning can cross the border between them.
            const CharStyle& next = text.styles[text.visibleStyle[end]];
            if (next.bold != style.bold || next.italic != style.italic || next.size != style.size) break;
            ++end;
        }
        const Run run{static_cast<int>(start), static_cast<int>(end), unitFont[start], unitScript[start],
                      unitLevel[start]};
        const Font::Choice choice =
            chain.empty() ? Font::Choice{}
                          : chain[static_cast<std::size_t>(run.font)]->Face(style.bold, style.italic);
        ShapeRun(text, run, choice, out);
        start = end;
    }
}

// Appends to out without touching earlier runs. Cluster offsets count from the start of the whole
// text, not of the run.
void TextShaper::ShapeRun(const RichText& text, const Run& run, const Font::Choice& choice, ShapedText& out)
{
    const int length = run.end - run.start;
    const hb_direction_t direction = (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
    // A run against its script's own direction holds only neutrals (digits, punctuation) that
    // took a neighbour's script; as that script, HarfBuzz would take it for display order and
    // reverse it.
    const auto script = static_cast<hb_script_t>(run.script);
    // Digits inside Hebrew text have level 2 and the borrowed Hebrew script: the direction is left
    // to right, the native one right to left, so they are shaped as Common. An invalid native
    // direction means the script is written either way, and it is kept.
    const hb_direction_t native = hb_script_get_horizontal_direction(script);
    // Clearing also resets direction and script, so both are set afterwards for each run.
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, direction);
    hb_buffer_set_script(buffer,
                         native == HB_DIRECTION_INVALID || native == direction ? script : HB_SCRIPT_COMMON);
    // The loop below finds where a cluster ends from its neighbour's value, which needs values
    // that only rise or only fall along the run.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    // HarfBuzz gets the whole text with the run marked inside it, so Arabic letters at a run's
    // edge still join according to the letters beyond it.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(shapingText.data()),
                        static_cast<int>(shapingText.size()), static_cast<unsigned>(run.start), length);

    unsigned glyphCount = 0;
    const hb_glyph_info_t* infos = nullptr;
    const hb_glyph_position_t* positions = nullptr;
    float unitsPerEm = 1.0f;
    if (choice.face != nullptr)
    {
        hb_shape(choice.face->ShapingFont(), buffer, nullptr, 0);
        infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        positions = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        unitsPerEm = choice.face->UnitsPerEm();
    }
    else
    {
        // Without any font every unit is a cluster of its own with nothing to draw.
        infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    }

    // Shaped right to left, the glyphs come in display order; unshaped, in the order given.
    const bool displayOrder = direction == HB_DIRECTION_RTL && choice.face != nullptr;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::size_t firstCluster = out.clusters.size();
    for (unsigned g = 0; g < glyphCount;)
    {
        unsigned next = g;
        while (next < glyphCount && infos[next].cluster == infos[g].cluster)
            ++next;
        ShapedCluster cluster;
        // For a right-to-left run over units 5 to 8 (end excluded) the glyphs may carry clusters
        // 7, 6, 5; their ends become 8, 7 and 6. Left to right, clusters 5, 6, 7 end at 6, 7 and
        // 8.
        cluster.start = static_cast<int>(infos[g].cluster);
        // Right to left, the cluster that follows in reading order came out before this one.
        if (displayOrder)
            cluster.end = g > 0 ? static_cast<int>(infos[g - 1].cluster) : run.end;
        else
            cluster.end = next < glyphCount ? static_cast<int>(infos[next].cluster) : run.end;
        cluster.level = run.level;
        cluster.paragraphLevel = unitParagraphLevel[static_cast<std::size_t>(cluster.start)];
        std::size_t index = static_cast<std::size_t>(cluster.start);
        const char32_t codePoint = Utf::NextCodePoint(text.visible, index);
        const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, codePoint);
        // The first code point decides the kind. A soft hyphen merged with other units stays Ink,
        // so that their glyphs are still drawn.
        if (IsControl(codePoint, category))
            cluster.kind = ShapedCluster::Kind::Control;
        else if (codePoint == 0x00AD && cluster.end - cluster.start == 1)
            cluster.kind = ShapedCluster::Kind::SoftHyphen;
        else if (IsHangingSpace(codePoint, category))
            cluster.kind = ShapedCluster::Kind::Space;
        cluster.face = choice.face;
        cluster.syntheticBold = choice.syntheticBold;
        cluster.syntheticItalic = choice.syntheticItalic;
        cluster.style = text.visibleStyle[static_cast<std::size_t>(cluster.start)];
        cluster.firstGlyph = static_cast<int>(out.glyphs.size());
        // Spaces keep their glyphs and advance. Without a face positions is null, and this flag
        // keeps the loop from reading it.
        const bool drawn = choice.face != nullptr && cluster.kind != ShapedCluster::Kind::Control &&
                           cluster.kind != ShapedCluster::Kind::SoftHyphen;
        for (unsigned i = g; drawn && i < next; ++i)
        {
            ShapedGlyph glyph;
            glyph.glyph = infos[i].codepoint;
            // Font units become ems: an advance of 1024 at 2048 units per em is 0.5, whatever the
            // text size.
            glyph.advance = static_cast<float>(positions[i].x_advance) / unitsPerEm;
            glyph.offsetX = static_cast<float>(positions[i].x_offset) / unitsPerEm;
            glyph.offsetY = static_cast<float>(positions[i].y_offset) / unitsPerEm;
            glyph.extents = choice.face->GlyphExtents(glyph.glyph);
            cluster.advance += glyph.advance;
            out.glyphs.push_back(glyph);
        }
        cluster.glyphCount = static_cast<int>(out.glyphs.size()) - cluster.firstGlyph;
        out.clusters.push_back(cluster);
        g = next;
    }
    // A right-to-left run comes back in display order: its clusters go back to reading order,
    // each keeping its glyphs left to right.
    if (displayOrder)
        std::reverse(out.clusters.begin() + static_cast<std::ptrdiff_t>(firstCluster), out.clusters.end());
}

} // namespace engine
