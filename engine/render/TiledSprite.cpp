/*
 * Fills a rectangle with repeats of a sprite: LocalRect sizes and places the area, and Build
 * passes it to Tiles with the scaled sprite size.
 */
#include "engine/render/TiledSprite.h"

namespace engine
{

Rect TiledSprite::LocalRect() const
{
    if (!sprite) return {};
    // At 50 pixels per unit and scale 2, 100 pixels become 4 units.
    const Vec2 s = dimensions / sprite->PixelsPerUnit() * scale;
    const Vec2 pivot = AnchorPivot(anchor);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void TiledSprite::Build(DrawBuilder& out) const
{
    if (!sprite) return;
    BeginSprite(out);
    Tiles(out, LocalRect(), sprite->Size() * scale);
}

bool TiledSprite::WriteBuildKey(BuildKey& key) const
{
    WriteSpriteKey(key);
    key.Add(dimensions);
    key.Add(anchor);
    key.Add(scale);
    return true;
}

} // namespace engine
