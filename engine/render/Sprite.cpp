/*
 * Holds a texture region and converts its pixel rect to scene units and to texture coordinates.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine
{

// A zero, negative or NaN ppu falls back to 100, so Size never divides by zero.
Sprite::Sprite(std::shared_ptr<Texture> t, Rect r, Vec2 p, float ppu, Vec4 b)
    : texture(std::move(t)), rect(r), pivot(p), pixelsPerUnit(ppu > 0.0f ? ppu : 100.0f), border(b)
{
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit)
{
    const Rect whole{0.0f, 0.0f, texture ? static_cast<float>(texture->Width()) : 1.0f,
                     texture ? static_cast<float>(texture->Height()) : 1.0f};
    return std::make_shared<Sprite>(std::move(texture), whole, pivot, pixelsPerUnit);
}

Vec2 Sprite::Size() const
{
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

Rect Sprite::UvRect() const
{
    // Without a usable texture size the full unit square is returned; otherwise x = 32 in a
    // 128-wide texture gives 0.25.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace engine
