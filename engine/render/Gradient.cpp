/*
 * Holds colour and alpha as two separate key lists and reads both through the one Sample template.
 * SetKeys sorts them, which Sample relies on to find the pair of keys around t.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine
{

namespace
{
template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Value (*get)(const Key&),
             Value (*lerp)(const Value&, const Value&, float))
{
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    // The first key at or after t ends the segment. Keys at 0.2 and 0.6 with t 0.3 give k 0.25.
    // Two keys at the same time make a step, where that exact time reads the earlier one.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time)
        {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), k);
        }
    return get(keys.back());
}
} // namespace

Gradient Gradient::Between(const Color& from, const Color& to)
{
    Gradient g;
    g.SetKeys({{0.0f, from}, {1.0f, to}}, {{0.0f, from.a}, {1.0f, to.a}});
    return g;
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
{
    // Cut before sorting, so the keys kept are the first eight passed in, not the earliest in
    // time.
    if (colors.size() > maxKeys) colors.resize(maxKeys);
    if (alphas.size() > maxKeys) alphas.resize(maxKeys);
    // Stable, so keys of equal time keep their given order, which decides the direction of a step.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const
{
    const Color c = Sample<ColorKey, Color>(
        colorKeys, t, Color{}, [](const ColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float k) { return Color::Lerp(a, b, k); });
    const float a = Sample<AlphaKey, float>(
        alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; },
        [](const float& x, const float& y, float k) { return x + (y - x) * k; });
    // The alpha inside the colour keys is dropped; only the alpha keys count.
    return {c.r, c.g, c.b, a};
}

} // namespace engine
