#include "devtools/screencheck/ColourContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pelluvia
{

namespace
{

float Linear(float channel)
{
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

int Byte(float channel)
{
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

float ColourContrast::RelativeLuminance(const engine::Color& colour)
{
    return 0.2126f * Linear(colour.r) + 0.7152f * Linear(colour.g) + 0.0722f * Linear(colour.b);
}

float ColourContrast::Ratio(const engine::Color& a, const engine::Color& b)
{
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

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
