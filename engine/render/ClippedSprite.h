#pragma once

#include "engine/render/SpriteBase.h"

namespace engine
{

// A sprite at its own size (placed by its pivot, times scale) of which only `clipRect`
// shows: a rectangle in fractions of the sprite, from its lower-left corner (a fill bar
// sets its width from 0 to 1).
class ClippedSprite final : public Cloneable<ClippedSprite, SpriteBase>
{
public:
    Rect clipRect{0.0f, 0.0f, 1.0f, 1.0f};
    Vec2 scale{1.0f};

    Rect LocalRect() const;
    void Build(DrawBuilder& out) const override;
    bool WriteBuildKey(BuildKey& key) const override;
};

} // namespace engine
