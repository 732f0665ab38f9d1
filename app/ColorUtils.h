#pragma once

#include "app/PelluviaColors.h"

#include "engine/core/Math.h"
#include "engine/render/Color32.h"

#include <map>
#include <string_view>

namespace pelluvia
{

// The state of ColorUtils, empty before UpdateColorTheme.
struct ColorUtilsState
{
    std::map<PelluviaColors, engine::Color> pelluviaColors;
};

// The colour theme by role and the colour texts of task content. There are no colour tables:
// UpdateColorTheme leaves the theme empty.
class ColorUtils final
{
public:
    ColorUtils() = delete;
    // Fills the theme tables by edition and navigation style.
    static void UpdateColorTheme();
    static inline ColorUtilsState state;
    // The theme colours by role; filled by UpdateColorTheme with the colour tables.
    static inline auto& pelluviaColors = state.pelluviaColors;

    // A colour text of task content: four comma-separated integers 0..255 (red, green, blue,
    // alpha; unparsable parts 0, out-of-range ones clamped), else a hex colour. Empty gives
    // transparent black. logTag names the task in warnings.
    static engine::Color GetColorFromRGBAstr(std::string_view value, std::string_view logTag);
    // "#RRGGBB" or "#RRGGBBAA" ('#' anywhere ignored; alpha only with exactly 8 digits, else
    // 255). Empty reads as "#00000000"; 5 digits or fewer or a non-hex character give
    // transparent black with a developer warning shown on screen.
    static engine::Color32 HexToColor32(std::string_view hex, std::string_view logTag);
    // The same as a 0..1 colour.
    static engine::Color HexToColor(std::string_view hex, std::string_view tag);

    static void ResetForTests();
};

} // namespace pelluvia
