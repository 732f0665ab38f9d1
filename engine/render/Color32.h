#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cstdint>

namespace engine
{

// RGBA colour with 8-bit channels, the unit of pixel arrays.
struct Color32
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;

    // Channels are clamped to 0..1 and rounded to the nearest step.
    static Color32 From(const Color& c)
    {
        auto byte = [](float v)
        { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

} // namespace engine
