#pragma once

#include "engine/core/Math.h"

#include <string>

namespace pelluvia
{

// The usual contrast measure of text against its background, from relative luminance:
// channels in 0..1 (sRGB), alpha ignored.
class ColourContrast final
{
public:
    ColourContrast() = delete;

    // 0 (black) .. 1 (white): 0.2126 R + 0.7152 G + 0.0722 B of the linearised channels.
    static float RelativeLuminance(const engine::Color& colour);
    // 1 .. 21: (lighter + 0.05) / (darker + 0.05).
    static float Ratio(const engine::Color& a, const engine::Color& b);
    // `over` drawn with its alpha over the opaque `under`.
    static engine::Color Blend(const engine::Color& over, const engine::Color& under);
    // "#618CA0".
    static std::string Hex(const engine::Color& colour);
};

} // namespace pelluvia
