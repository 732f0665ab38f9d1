/*
 * Splits a sliced sprite's size into a scale, which sets the border thickness, and dimensions that
 * cancel that scale out of the drawn rectangle.
 */
#include "ui/drawing/SlicedSizing.h"

#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

namespace pelluvia
{

void SlicedSizing::SetSize(engine::SlicedSprite& sprite, engine::Vec2 size, float pictureHeight)
{
    const auto& picture = sprite.GetSprite();
    if (!picture || picture->Size().y <= 0.0f || pictureHeight <= 0.0f) return;
    const float scale = pictureHeight / picture->Size().y;
    const float ppu = picture->PixelsPerUnit();
    sprite.scale = engine::Vec2(scale);
    // With scale 0.5 and 100 pixels per unit, a width of 3 becomes 600.
    sprite.dimensions = size * ppu / scale;
}

void SlicedSizing::SetSizeWithCorner(engine::SlicedSprite& sprite, engine::Vec2 size, float corner)
{
    // The border is a fraction of the picture's height: corner 10 with border 0.25 needs a picture
    // height of 40.
    if (sprite.border.w > 0.0f) SetSize(sprite, size, corner / sprite.border.w);
}

float SlicedSizing::Corner(const engine::SlicedSprite& sprite)
{
    const auto& picture = sprite.GetSprite();
    return picture ? sprite.border.w * picture->Size().y * sprite.scale.y : 0.0f;
}

} // namespace pelluvia
