/*
 * Draws the part of a sprite inside a fractional rectangle, cutting positions and uv by the same
 * fractions so that the picture is cropped and not squeezed.
 */
#include "engine/render/ClippedSprite.h"

#include <algorithm>

namespace engine
{

Rect ClippedSprite::LocalRect() const
{
    if (!sprite) return {};
    const Vec2 s = sprite->Size() * scale;
    const Vec2 pivot = sprite->Pivot();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void ClippedSprite::Build(DrawBuilder& out) const
{
    if (!sprite) return;
    // Edges are clamped, not the width: x = -0.5 with width 1 gives x0 = 0 and x1 = 0.5, the left
    // half.
    const float x0 = std::clamp(clipRect.x, 0.0f, 1.0f), x1 = std::clamp(clipRect.XMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(clipRect.y, 0.0f, 1.0f), y1 = std::clamp(clipRect.YMax(), 0.0f, 1.0f);
    // An empty or inverted clip writes nothing.
    if (x1 <= x0 || y1 <= y0) return;
    const Rect whole = LocalRect();
    const Rect uv = sprite->UvRect();
    BeginSprite(out);
    Piece(out, whole, {whole.x + x0 * whole.width, whole.y + y0 * whole.height},
          {whole.x + x1 * whole.width, whole.y + y1 * whole.height},
          {uv.x + x0 * uv.width, uv.y + y0 * uv.height}, {uv.x + x1 * uv.width, uv.y + y1 * uv.height},
          Tint());
}

bool ClippedSprite::WriteBuildKey(BuildKey& key) const
{
    WriteSpriteKey(key);
    key.Add(clipRect);
    key.Add(scale);
    return true;
}

} // namespace engine
