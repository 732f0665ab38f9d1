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
        // The screen shows (almost) nothing but one plain background.
        blank,
        // A picture the lesson names for the task is not drawn.
        picture,
        // The task's content fills too little of its work area, or clings to one of its edges.
        layout,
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
    // For a size finding, the size measured (a text's em, a tappable's smaller side) in pixels of
    // a screen whose shorter side is the check's reference height (scene units); else 0.
    float size = 0.0f;

    // "legibility", "size", "overlap", "order", "off-screen", "missing", "blank", "picture",
    // "layout".
    static std::string_view KindName(Kind kind);
};

} // namespace pelluvia
