#pragma once

#include "engine/core/Math.h"

namespace engine
{

class Font;

// Where the text sits in its rectangle; the numbers are the ones the app stores (upper row first).
enum class TextAlignment
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class FontStyle
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

enum class HorizontalOverflow
{
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalOverflow
{
    Truncate = 0,
    Overflow = 1,
};

// Outline or shadow, carried to the layout for the renderer: the glyphs drawn again in color,
// moved by distance (layout units, y up); an outline draws them at (+-x, +-y), or, wider than
// TextLayout::wideOutline, as each glyph grown by the larger of |x| and |y|.
struct TextEffect
{
    bool enabled = false;
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 distance{1.0f, -1.0f};

    friend bool operator==(const TextEffect&, const TextEffect&) = default;
};

// Everything a text layout depends on besides the text; two equal settings and texts give the
// same layout. Lengths are layout units: a font size of N makes the em N units tall.
struct TextSettings
{
    // nullptr: the library's default font.
    const Font* font = nullptr;
    float fontSize = 60.0f;
    FontStyle fontStyle = FontStyle::Normal;
    Color color;
    // The rectangle, and the point of it (0..1 on each axis from its lower-left corner) that is
    // the origin of the layout's coordinates.
    float width = 0.0f;
    float height = 0.0f;
    Vec2 pivot{0.5f, 0.5f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    // A left alignment means each paragraph's start: the right side of a right-to-left one.
    // False keeps it at the left in every direction (a text that leans towards a neighbour).
    bool leftIsStart = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    // Align by geometry: with a middle alignment, a text holding right-to-left letters (Arabic) is
    // centred on its ink instead of its font's line box. Those letters come from a fallback font
    // whose bowls and tails reach well below the text font's baseline, so a lone letter in a tile
    // would sit low; left-to-right texts keep the line box, so a row of their tiles keeps one
    // baseline.
    bool alignByGeometry = false;
    // Multiplies the distance from one line's baseline to the next.
    float lineSpacing = 1.0f;
    // Added to the advance of every character that has one, in layout units (not scaled by
    // auto-fit).
    float letterSpacing = 0.0f;
    // Interpret <b> <i> <color> <size> tags (see RichText).
    bool richText = true;
    // Auto-fit: the largest whole font size from autoFitMinSize to autoFitMaxSize at which the
    // text fits the rectangle; fontSize then only scales <size> tags (by the fitted size /
    // fontSize).
    bool autoFit = false;
    int autoFitMinSize = 10;
    int autoFitMaxSize = 40;
    TextEffect outline;
    TextEffect shadow;
    // Glyph bitmaps are rendered at font size x pixelsPerUnit pixels per em (rounded); layout
    // positions do not depend on it.
    float pixelsPerUnit = 1.0f;

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

} // namespace engine
