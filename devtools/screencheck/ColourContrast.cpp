#include "devtools/screencheck/ColourContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pelluvia
{

namespace
{

int Byte(float channel)
{
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

engine::Color ColourContrast::Blend(const engine::Color& over, const engine::Color& under)
{
    const float a = std::clamp(over.a, 0.0f, 1.0f);
    return {over.r * a + under.r * (1.0f - a), over.g * a + under.g * (1.0f - a),
            over.b * a + under.b * (1.0f - a), 1.0f};
}

std::string ColourContrast::Hex(const engine::Color& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Byte(colour.r), Byte(colour.g), Byte(colour.b));
    return text;
}

} // namespace pelluvia
