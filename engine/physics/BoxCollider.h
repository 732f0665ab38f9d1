#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

// A box of `size` around `center`, both in local units (before the object's scale). A size
// of 0 on one axis, such as (w, h, 0), is a flat rectangle that rays still hit; negative
// sizes count as their absolute values.
class BoxCollider final : public Cloneable<BoxCollider, Collider>
{
public:
    Vec3 size{1.0f};
    Vec3 center{0.0f};

    engine::Bounds Bounds() const override;

private:
    std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const override;
};

} // namespace engine
