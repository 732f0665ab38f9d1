#pragma once

#include "engine/physics/Collider.h"

namespace engine
{

// A sphere of `radius` around `center`, both in local units. It follows the object's
// transform exactly, so a non-uniform scale makes it the matching ellipsoid.
class SphereCollider final : public Cloneable<SphereCollider, Collider>
{
public:
    float radius = 0.5f;
    Vec3 center{0.0f};

    engine::Bounds Bounds() const override;

private:
    std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const override;
};

} // namespace engine
