#pragma once

#include "engine/core/Math.h"
#include "engine/font/TextSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine
{

// A text laid out in its rectangle: what TextGenerator returns. Coordinates are layout units with
// the origin at the rectangle's pivot, x to the right and y up.
//
// Lines are broken on the text in reading order; within a line the runs of each direction are
// then placed in display order by the Unicode bidirectional algorithm, so an Arabic word runs
// right to left and a number or Latin name within it left to right.
//
// The character table has one entry per UTF-16 code unit of the text as given (reading order),
// tags included, plus one entry past the end. A tag unit has no advance, sits where the pen is
// after the shown character before it (in that character's direction), and belongs to that
// character's line. Of a shaping cluster (a letter with its marks, a conjunct, a ligature, a
// surrogate pair) the first unit carries the advance and the glyphs; the others sit at the
// cluster's end in its direction (the right edge, or the left edge right to left) with no advance
// and share its bounds.
struct TextLayout
{
    struct Line
    {
        // The line's first shown code unit (the index in the text as given); for the empty line
        // after a final line break, the text's length.
        int firstCharacter = 0;
        // Top of the line and its baseline (y), and its height from the font's line metrics at
        // the line's largest size, before line spacing.
        float top = 0.0f;
        float baseline = 0.0f;
        float height = 0.0f;
        // Left end and width of the line's content (trailing spaces hang outside: right of it,
        // or left of it in a right-to-left paragraph).
        float x = 0.0f;
        float width = 0.0f;
        // The line's paragraph starts with a right-to-left character (see TextDirection): a
        // left alignment places it at the right (unless TextSettings::leftIsStart is false).
        bool rightToLeft = false;
    };

    struct Character
    {
        // x of the left end of the character's cluster (where the pen starts it, left to right;
        // where it ends, right to left); y of the top of its line.
        Vec2 cursor{0.0f};
        // How far the pen moves on, letter spacing and synthetic bold included; 0 for tags,
        // hidden soft hyphens, line breaks and the later units of a cluster.
        float advance = 0.0f;
        // Ink box of the character's cluster; without ink (a space, a tag) an empty box at the
        // cursor's x on the baseline.
        Rect bounds;
        int line = 0;
        // The cluster's first code unit (the character itself for a tag).
        int cluster = 0;
        // The glyphs drawn for the character: glyphs[glyphStart, glyphStart + glyphCount).
        int glyphStart = 0;
        int glyphCount = 0;
        bool isTag = false;
        // The character's run is set right to left: its reading starts at cursor.x + advance.
        bool rightToLeft = false;
        // False on a line cut off by vertical truncation: such characters draw nothing.
        bool visible = true;
    };

    // One glyph quad. Corners in the order lower-left, upper-left, upper-right, lower-right (a
    // slanted parallelogram for synthetic italic); uv are texture coordinates in atlas page
    // `page` (v = 0 at the page's bottom row).
    struct Glyph
    {
        std::array<Vec2, 4> positions{};
        std::array<Vec2, 4> uvs{};
        Color color;
        int page = 0;
        int character = 0;
    };

    // An outline wider than this (layout units, the larger of its distance's |x| and |y|) is drawn
    // as the rims: each glyph's outline grown by that width, once under the glyph. A narrower one
    // is the glyphs drawn again at (+-x, +-y).
    static constexpr float wideOutline = 2.0f;
    // The width of a wide outline in layout units; 0 for one that is off or narrow.
    static float WideOutlineWidth(const TextEffect& effect)
    {
        const float width = std::max(std::abs(effect.distance.x), std::abs(effect.distance.y));
        return effect.enabled && width > wideOutline ? width : 0.0f;
    }

    // The font size laid out: the fixed size, or the auto-fitted one.
    float fontSize = 0.0f;
    // Whether the text fits the rectangle at that size: no line wider than the rectangle, no
    // word broken inside, all lines within its height.
    bool fits = true;
    // The rectangle in layout coordinates.
    Rect rect;
    // Width of the widest line without wrapping; height of all lines as wrapped (no truncation).
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    // Widest shown line and height of the shown lines.
    Vec2 renderedSize{0.0f};
    // Lines shown: the first visibleLineCount of lines (the rest were truncated).
    int visibleLineCount = 0;
    std::vector<Line> lines;
    std::vector<Character> characters;
    std::vector<Glyph> glyphs;
    // With a wide outline, the rim quad of each drawn glyph that has one (in the glyph's colour,
    // which the renderer replaces by the outline's, keeping its alpha); otherwise empty.
    std::vector<Glyph> rims;
    TextEffect outline;
    TextEffect shadow;
};

} // namespace engine
