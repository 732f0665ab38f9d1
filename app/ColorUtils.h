#pragma once

#include "app/ButtonColors.h"
#include "app/DifficultySelectorColors.h"
#include "app/PelluviaColors.h"
#include "app/ScoreColors.h"

#include "engine/core/Math.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

namespace pelluvia
{

// The state of ColorUtils: the four theme tables with their initial colours (every role a
// screen reads, except ResultStarBorder, which the first UpdateColorTheme adds) and the
// generator of the random colours.
struct ColorUtilsState
{
    ColorUtilsState();

    std::map<ButtonColors, engine::Color> buttonColors;
    std::map<PelluviaColors, engine::Color> pelluviaColors;
    std::map<ScoreColors, engine::Color> scoreColors;
    std::map<DifficultySelectorColors, engine::Color> dsColors;
    std::mt19937 random{std::random_device{}()};
};

// The colour theme by role and the colour texts of task content. Colours are 0..1 RGBA.
// Main thread only.
class ColorUtils final
{
public:
    ColorUtils() = delete;

    // The colouring task's tools.
    enum class DrawMode
    {
        None = 0,
        Wizard,
        Paint,
        PaintC,
        Fill,
        FloodFill,
        Erase,
        Print,
        Pattern,
        CustomBrush,
    };

    // Rewrites the tables for AppConfig::flavor (only Tovenka has colours of its own) and
    // PelluviaController::IsNewNavi; a role copied from another reads it as rewritten earlier
    // in the same pass. Screens already built keep their colours.
    static void UpdateColorTheme();
    static inline ColorUtilsState state;
    static inline auto& buttonColors = state.buttonColors;
    static inline auto& pelluviaColors = state.pelluviaColors;
    static inline auto& scoreColors = state.scoreColors;
    static inline auto& dsColors = state.dsColors;

    // Opaque white, the colour of texts and icons on the app's coloured plates.
    static constexpr engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};

    // The theme's colour of a role, as UpdateColorTheme last wrote it; white for a role the table
    // does not hold yet (ResultStarBorder before the first UpdateColorTheme).
    static engine::Color Theme(PelluviaColors role);
    // True for transparent black (0, 0, 0, 0): the colour an empty colour text reads as, which a
    // lesson document leaves where it gives no colour.
    static bool IsClear(const engine::Color& color);

    // A colour text of task content: four comma-separated integers 0..255 (red, green, blue,
    // alpha; a piece that is no integer counts as 255, out-of-range ones are clamped), else a
    // hex colour. Empty gives transparent black. logTag names the task in warnings.
    static engine::Color GetColorFromRGBAstr(std::string_view value, std::string_view logTag = {});
    // "#RRGGBB" or "#RRGGBBAA" ('#' anywhere ignored; alpha only with exactly 8 digits, else
    // 255). Empty reads as "#00000000"; 5 digits or fewer or a non-hex character give
    // transparent black with a developer warning shown on screen.
    static engine::Color32 HexToColor32(std::string_view hex, std::string_view logTag = {});
    // The same as a 0..1 colour.
    static engine::Color HexToColor(std::string_view hex, std::string_view tag = {});
    // One or more hexadecimal digits and nothing else.
    static bool OnlyHexInString(std::string_view test);
    // "#RRGGBBAA" in upper-case digits ("RRGGBBAA" without numberSign).
    static std::string ColorToHex(engine::Color32 color, bool numberSign = true);
    // alpha << 24 | red << 16 | green << 8 | blue (each 0..255).
    static int argb(int alpha, int red, int green, int blue);
    // A fully saturated, full-brightness colour with a hue in hueRange (x lowest, y highest, 0..1).
    static engine::Color RandomColor(engine::Vec2 hueRange);
    // Hue, saturation and value drawn uniformly from their ranges (a (0, 0) range reads 0..1);
    // alpha 1.
    static engine::Color RandomColor(engine::Vec2 hueRange, engine::Vec2 satRange, engine::Vec2 valRange);
    // `from` with its hue moved on by step (clamped to 0..1, wrapping past 1); alpha 1.
    static engine::Color RainbowColor(const engine::Color& from, float step);

    // Hue, saturation and value (each 0..1) of a colour, and back (alpha 1).
    static engine::Vec3 ToHsv(const engine::Color& color);
    static engine::Color FromHsv(float hue, float saturation, float value);

    // The outline that makes a white text readable on `body`: the same colour much darker
    // (its channels times `keep`), opaque. Theme colours light enough that white alone reads
    // poorly on them (yellow, teal) read well on it; a mid-tone text reads on its own colour
    // kept at 0.15.
    static engine::Color DarkOutlineOf(const engine::Color& body, float keep = 0.35f);
    // The rim that makes a `letter` read on a coloured `body` whatever the two colours: the body
    // much darker (`DarkOutlineOf`) or much lighter (0.6 of the way to white), whichever stands
    // further from the letter; opaque.
    static engine::Color RimOf(const engine::Color& letter, const engine::Color& body);

    // 0 (black) .. 1 (white): 0.2126 R + 0.7152 G + 0.0722 B of the linearised sRGB channels
    // (0..1); alpha ignored.
    static float RelativeLuminance(const engine::Color& color);
    // 1 .. 21, how well one colour reads on the other: (lighter + 0.05) / (darker + 0.05) of
    // their relative luminances.
    static float ContrastRatio(const engine::Color& a, const engine::Color& b);
    // `top` drawn with its alpha over `below`, opaque: how a translucent colour shows.
    static engine::Color Over(const engine::Color& top, const engine::Color& below);
    // text when it reads on background at minContrast or more, judged as drawn (a translucent
    // text over the background); otherwise opaque black or white, whichever reads better there.
    static engine::Color ReadableOn(const engine::Color& text, const engine::Color& background,
                                    float minContrast = 4.5f);
    // text, opaque, moved in tenths of the way towards deepest until it reads on background at
    // minContrast or more; deepest itself (opaque) when no lesser step does.
    static engine::Color DeepenedOn(const engine::Color& text, const engine::Color& background,
                                    float minContrast, const engine::Color& deepest);

    static void ResetForTests();
};

} // namespace pelluvia
