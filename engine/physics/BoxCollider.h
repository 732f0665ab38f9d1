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

    // x and y of the size of the object's own box collider, local units; zero for no object
    // and for an object without one.
    static Vec2 SizeXY(const Object* object);

private:
    std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const override;
};

} // namespace engine
