#pragma once

#include "engine/core/Math.h"

#include <string>

namespace pelluvia
{

// What the legibility check needs beside the contrast ratio (`ColorUtils::ContrastRatio`): the
// colour a translucent text shows over its background, and colours as the report names them.
class ColourContrast final
{
public:
    ColourContrast() = delete;

    // `over` drawn with its alpha over the opaque `under`.
    static engine::Color Blend(const engine::Color& over, const engine::Color& under);
    // "#618CA0".
    static std::string Hex(const engine::Color& colour);
};

} // namespace pelluvia
