/*
 * Folds text settings into one hash value by xor and multiply, field by field in a fixed order,
 * with colours, vectors and effects broken down into their scalar parts. The font enters by
 * address, so a hash means nothing outside the running process. Different settings can share a
 * hash, so a match still needs operator==.
 */
#include "engine/font/TextSettings.h"

#include <bit>
#include <cstdint>
#include <functional>

namespace engine
{

namespace
{

class Hasher
{
public:
    // Xor before multiply makes the result depend on the order of the calls; the unsigned product
    // wraps modulo 2^64.
    void Add(std::uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; }
    // Takes the exact bits, without rounding: 1.0f enters as 0x3F800000.
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(const Color& color)
    {
        Add(color.r);
        Add(color.g);
        Add(color.b);
        Add(color.a);
    }
    void Add(const Vec2& vector)
    {
        Add(vector.x);
        Add(vector.y);
    }
    // Colour and distance count even when the effect is disabled, as they do in its operator==.
    void Add(const TextEffect& effect)
    {
        Add(static_cast<std::uint64_t>(effect.enabled));
        Add(effect.color);
        Add(effect.distance);
    }
    std::size_t Value() const { return static_cast<std::size_t>(hash); }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

} // namespace

std::size_t TextSettings::Hash() const
{
    Hasher hasher;
    // A null font is hashed as null, not resolved to the library's default.
    hasher.Add(static_cast<std::uint64_t>(std::hash<const void*>()(font)));
    hasher.Add(fontSize);
    hasher.Add(static_cast<std::uint64_t>(fontStyle));
    hasher.Add(color);
    hasher.Add(width);
    hasher.Add(height);
    hasher.Add(pivot);
    hasher.Add(static_cast<std::uint64_t>(alignment));
    hasher.Add(static_cast<std::uint64_t>(horizontalOverflow));
    hasher.Add(static_cast<std::uint64_t>(verticalOverflow));
    hasher.Add(lineSpacing);
    hasher.Add(letterSpacing);
    hasher.Add(static_cast<std::uint64_t>(richText));
    hasher.Add(static_cast<std::uint64_t>(autoFit));
    // The cast picks the overload: a plain int would be ambiguous between the integer and float
    // ones.
    hasher.Add(static_cast<std::uint64_t>(autoFitMinSize));
    hasher.Add(static_cast<std::uint64_t>(autoFitMaxSize));
    hasher.Add(outline);
    hasher.Add(shadow);
    hasher.Add(pixelsPerUnit);
    return hasher.Value();
}

} // namespace engine
