#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// What the tags in force at a character set: colour, em size in layout units, bold, italic.
struct CharStyle
{
    Color color;
    float size = 60.0f;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

// A text split into what is shown and its tags. Recognised tags (lowercase, no spaces):
// <b> </b> <i> </i> <color=#RRGGBB> <color=#RRGGBBAA> </color> <size=N> </size>, N a positive
// number of layout units. Tags nest per kind; a closing tag closes the latest open tag of its
// kind. Anything else in angle brackets, and a closing tag with nothing open, is ordinary text.
// A tag colour replaces the base colour, its alpha multiplied by the base alpha, so that fading
// the base colour fades coloured passages too.
class RichText final
{
public:
    // Without richText, every unit is shown in the base style.
    static RichText Parse(std::u16string_view text, bool richText, const CharStyle& base);

    // The shown units, in order.
    std::u16string visible;
    // For each shown unit, its index in the text; for each unit of the text, its index in visible
    // or -1 inside a tag.
    std::vector<int> visibleToSource;
    std::vector<int> sourceToVisible;
    // For each shown unit, its style in styles; endStyle is the style in force after the text.
    std::vector<std::uint16_t> visibleStyle;
    std::vector<CharStyle> styles;
    std::uint16_t endStyle = 0;
};

} // namespace engine
