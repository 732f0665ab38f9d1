/*
 * Places the sprite's rectangle by its pivot and draws it whole, nine-sliced or tiled with the
 * SpriteBase helpers, and adds the fields that steer this to the build key.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine
{

Rect SpriteRenderer::LocalRect() const
{
    if (!sprite) return {};
    const Vec2 s = drawMode == SpriteDrawMode::Simple ? sprite->Size() : size;
    const Vec2 pivot = sprite->Pivot();
    // The pivot is a fraction of the size: 0.5 with a width of 4 puts the left edge at -2, so the
    // pivot sits on the local origin.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void SpriteRenderer::Build(DrawBuilder& out) const
{
    if (!sprite) return;
    const Rect whole = LocalRect();
    BeginSprite(out);
    switch (drawMode)
    {
    case SpriteDrawMode::Simple:
    {
        const Rect uv = sprite->UvRect();
        Piece(out, whole, {whole.x, whole.y}, {whole.XMax(), whole.YMax()}, {uv.x, uv.y},
              {uv.XMax(), uv.YMax()}, Tint());
        break;
    }
    case SpriteDrawMode::Sliced:
    {
        const Rect px = sprite->PixelRect();
        const Vec4 border = sprite->Border();
        const Vec4 fraction{
            px.width > 0 ? border.x / px.width : 0.0f, px.height > 0 ? border.y / px.height : 0.0f,
            px.width > 0 ? border.z / px.width : 0.0f, px.height > 0 ? border.w / px.height : 0.0f};
        // A 10-pixel border on a sprite 100 pixels wide is a fraction of 0.1; at 100 pixels per
        // unit and a borderScale of 2 it is drawn 0.2 units wide.
        NineSlice(out, whole, border * borderScale / sprite->PixelsPerUnit(), fraction);
        break;
    }
    case SpriteDrawMode::Tiled:
        Tiles(out, whole, sprite->Size());
        break;
    }
}

bool SpriteRenderer::WriteBuildKey(BuildKey& key) const
{
    // A field that Build starts to read must be added here too.
    WriteSpriteKey(key);
    key.Add(drawMode);
    key.Add(size);
    key.Add(borderScale);
    return true;
}

} // namespace engine
