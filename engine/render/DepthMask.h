#pragma once

#include "engine/render/Anchor.h"
#include "engine/render/Drawable.h"

namespace engine
{

// An invisible rectangle that hides what lies behind it: anything farther from the camera
// than the mask surface and inside its rectangle is not drawn, texts included, whatever
// its sorting group. The surface lies `depth` units in front of the object's origin (local
// z = -depth); size is in local units, placed by `anchor` at the origin.
//
// With inSceneOrder the mask is drawn in its sorting group's z order at its object's origin
// (before renderers of equal z) instead of before everything: it then hides only what is drawn
// after it, so the renderers of its group lying farther than its origin (a page's panel and
// background behind a scrolled view) stay visible.
class DepthMask final : public Cloneable<DepthMask, Drawable>
{
public:
    Vec2 size{100.0f, 100.0f};
    Anchor anchor = Anchor::MiddleCenter;
    float depth = 0.0f;
    bool inSceneOrder = false;

    // Lower-left and upper-right corners in local units.
    Rect LocalRect() const;

    void Build(DrawBuilder& out) const override;
    bool IsMask() const override { return true; }
};

} // namespace engine
