#pragma once

#include "engine/render/Anchor.h"
#include "engine/render/SpriteBase.h"

namespace engine
{

// A 9-sliced sprite: `dimensions` in sprite pixels (the drawn size is dimensions / pixels
// per unit x scale, in local units), placed by `anchor` at the origin. The border is
// (left, bottom, right, top) as fractions of the sprite's own width and height: that much
// of each edge of the picture keeps its size (times scale) while the middle stretches.
class SlicedSprite final : public Cloneable<SlicedSprite, SpriteBase>
{
public:
    Vec2 dimensions{100.0f, 100.0f};
    Vec4 border{0.0f};
    Anchor anchor = Anchor::MiddleCenter;
    Vec2 scale{1.0f};

    // Size of the drawn rectangle in local units (0 without a sprite).
    Vec2 Size() const;
    Rect LocalRect() const;
    void Build(DrawBuilder& out) const override;
    bool WriteBuildKey(BuildKey& key) const override;
};

} // namespace engine
