#pragma once

#include "engine/render/SpriteBase.h"

namespace engine
{

enum class SpriteDrawMode
{
    Simple, // the sprite at its own size (rect / pixels per unit), placed by its pivot
    Sliced, // stretched to `size`, the sprite's pixel border kept
    Tiled,  // repeated over `size` at its own size
};

// Draws one sprite. Size in scene units; in Sliced and Tiled modes `size` is the drawn
// rectangle, placed by the sprite's pivot. In Sliced mode the border is drawn at borderScale
// times its own size (a sprite scaled down inside a rectangle that keeps its size).
class SpriteRenderer final : public Cloneable<SpriteRenderer, SpriteBase>
{
public:
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1.0f};
    float borderScale = 1.0f;

    // The drawn rectangle in local units (empty without a sprite).
    Rect LocalRect() const;
    void Build(DrawBuilder& out) const override;
    bool WriteBuildKey(BuildKey& key) const override;
};

} // namespace engine
