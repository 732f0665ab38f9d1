#pragma once

#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <string>

namespace pelluvia
{

// The part of the screen that is safe to draw in, optionally simulating a known device's
// cut-outs when the device reports none. Static, main thread only.
class SafeAreaHelper final
{
public:
    SafeAreaHelper() = delete;

    enum class SimDevice
    {
        None = 0,
        iPhoneX = 1,
        iPhoneXsMax = 2,
        Pixel3XL_LSL = 3,
        Pixel3XL_LSR = 4,
    };

    // Safe rectangles in screen fractions (x, y from the lower-left, width, height):
    // entry 0 portrait, entry 1 landscape.
    using SafeAreaTable = std::array<engine::Rect, 2>;
    static constexpr SafeAreaTable NSA_iPhoneX{
        {{0.0f, 0.04187192f, 1.0f, 0.9039409f}, {0.054187194f, 0.056f, 0.89162564f, 0.944f}}};
    static constexpr SafeAreaTable NSA_iPhoneXsMax{
        {{0.0f, 0.03794643f, 1.0f, 0.9129464f}, {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}}};
    static constexpr SafeAreaTable NSA_Pixel3XL_LSL{
        {{0.0f, 0.0f, 1.0f, 0.94222975f}, {0.0f, 0.0f, 0.94222975f, 1.0f}}};
    static constexpr SafeAreaTable NSA_Pixel3XL_LSR{
        {{0.0f, 0.0f, 1.0f, 0.94222975f}, {0.05777027f, 0.0f, 0.94222975f, 1.0f}}};

    struct State
    {
        // The simulated device of the last simulation applied.
        SimDevice Sim = SimDevice::None;
        // The full screen in pixels, taken at first use.
        std::optional<engine::Rect> firstScreen;
    };
    static State state;

    static inline SimDevice& Sim = state.Sim;

    // In screen pixels. A device that reports the whole screen gets the simulated device's
    // cut-outs (when sim is not None); a bottom inset shrinks to 60 % and the rectangle grows by
    // 80 % of it, never past the top of the screen.
    static engine::Rect GetSafeArea(SimDevice sim);
    // The same as fractions of the screen.
    static engine::Rect GetSafeAreaScale(SimDevice simDevice);
    // "(x:0.00, y:0.00, width:1080.00, height:2436.00)".
    static std::string RectText(const engine::Rect& rect);

    static void ResetForTests();

private:
    static const SafeAreaTable* TableFor(SimDevice sim);
    // The full screen in pixels, taken at first use.
    static engine::Rect& rectDef();
};

} // namespace pelluvia
