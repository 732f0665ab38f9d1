#pragma once

#include "engine/render/Anchor.h"
#include "engine/render/SpriteBase.h"

namespace engine
{

// A sprite repeated over `dimensions` (sprite pixels; drawn size dimensions / pixels per
// unit x scale) from the rectangle's lower-left corner, placed by `anchor`.
class TiledSprite final : public Cloneable<TiledSprite, SpriteBase>
{
public:
    Vec2 dimensions{100.0f, 100.0f};
    Anchor anchor = Anchor::MiddleCenter;
    Vec2 scale{1.0f};

    Rect LocalRect() const;
    void Build(DrawBuilder& out) const override;
    bool WriteBuildKey(BuildKey& key) const override;
};

} // namespace engine
