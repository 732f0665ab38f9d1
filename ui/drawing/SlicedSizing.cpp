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
    sprite.dimensions = size * ppu / scale;
}

} // namespace pelluvia
