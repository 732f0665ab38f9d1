#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine
{

// Colour along 0..1 from colour keys and alpha keys (each sorted by time, evaluated
// piecewise linearly and held flat beyond the first and last key). No keys reads white;
// only the first eight keys of each kind count.
class Gradient final
{
public:
    struct ColorKey
    {
        float time = 0.0f;
        Color color{};
    };
    struct AlphaKey
    {
        float time = 0.0f;
        float alpha = 1.0f;
    };

    static constexpr std::size_t maxKeys = 8;

    Gradient() = default;
    // From `from` at 0 to `to` at 1, colour and alpha alike.
    static Gradient Between(const Color& from, const Color& to);

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys; }
    bool Empty() const { return colorKeys.empty() && alphaKeys.empty(); }

    Color Evaluate(float t) const;

private:
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

} // namespace engine
