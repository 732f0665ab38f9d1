#pragma once

#include "engine/physics/Collider2D.h"

namespace engine
{

// A circle of `radius` around `offset`, in local units. It follows the object's transform
// exactly, so a non-uniform scale makes it the matching ellipse.
class CircleCollider2D final : public Cloneable<CircleCollider2D, Collider2D>
{
public:
    float radius = 0.5f;

    engine::Bounds Bounds() const override;

private:
    bool ContainsLocal(Vec2 local) const override;
    std::optional<LocalHit> RaycastLocal(Vec2 origin, Vec2 direction) const override;
};

} // namespace engine
