/*
 * Lays out a nine-slice sprite by turning its pixel dimensions and fractional border into local
 * units for NineSlice.
 */
#include "engine/render/SlicedSprite.h"

namespace engine
{

Vec2 SlicedSprite::Size() const
{
    if (!sprite) return Vec2(0.0f);
    return dimensions / sprite->PixelsPerUnit() * scale;
}

Rect SlicedSprite::LocalRect() const
{
    const Vec2 s = Size();
    const Vec2 pivot = AnchorPivot(anchor);
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SlicedSprite::Build(DrawBuilder& out) const
{
    if (!sprite) return;
    const Vec2 spriteSize = sprite->Size() * scale;
    // A left border of 0.25 on a sprite 2 units wide at scale 1 is 0.5 units, however large
    // dimensions are.
    const Vec4 units{border.x * spriteSize.x, border.y * spriteSize.y, border.z * spriteSize.x,
                     border.w * spriteSize.y};
    BeginSprite(out);
    NineSlice(out, LocalRect(), units, border);
}

bool SlicedSprite::WriteBuildKey(BuildKey& key) const
{
    // Whatever Build reads must be in the key, so a new field that shapes the geometry belongs
    // here too.
    WriteSpriteKey(key);
    key.Add(dimensions);
    key.Add(border);
    key.Add(anchor);
    key.Add(scale);
    return true;
}

} // namespace engine
