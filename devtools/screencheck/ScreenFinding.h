#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// One thing a child would see wrong on a screen, as the screen checks report it. Boxes are
// screen pixels from the lower-left corner of the frame.
struct ScreenFinding
{
    enum class Kind
    {
        legibility,
        size,
        overlap,
        order,
        offScreen,
        missing,
    };

    Kind kind = Kind::legibility;
    // The path of the object from its root ("Root/Panel/Title"); empty for a logged warning.
    std::string object;
    // What the object shows (UTF-8), empty for an object without text.
    std::string text;
    // What was seen, as the report prints it after "seen: ".
    std::string seen;
    // The path of the object drawn over it, or of the other text, for an overlap; else empty.
    std::string over;
    // Where, for the screenshot's outline; empty for a logged warning.
    engine::Rect box;

    // "legibility", "size", "overlap", "order", "off-screen", "missing".
    static std::string_view KindName(Kind kind);
};

} // namespace pelluvia
