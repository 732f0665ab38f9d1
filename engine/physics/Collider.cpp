/*
 * Checks and normalises a ray, lets the derived shape find the hit, then adds the collider and
 * object to it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PointerDispatch.h"

#include <cmath>

namespace engine
{

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const
{
    const float length = glm::length(ray.direction);
    // The negated comparisons also reject NaN, which would slip past a plain length <= 0 or
    // maxDistance < 0 test.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) return std::nullopt;
    auto hit = RaycastShape({ray.origin, ray.direction / length}, maxDistance);
    if (!hit) return std::nullopt;
    hit->collider = const_cast<Collider*>(this);
    hit->object = &GetObject();
    return hit;
}

void Collider::Awake()
{
    PointerDispatch::Install(GetWorld());
    GetWorld().GetOrAddSystem<Physics>().Register(*this);
}

} // namespace engine
