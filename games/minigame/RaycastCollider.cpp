/*
 * Turns a probe's settings into one physics raycast. IsColliding and the one-argument GetCollision
 * both end in the two-argument GetCollision, so the ray is built in a single place.
 */
#include "games/minigame/RaycastCollider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace pelluvia::Korvel2d
{

engine::Vec3 RaycastCollider::DirectionVector(RC_Direction d)
{
    switch (d)
    {
    case RC_Direction::UP:
        return {0.0f, 1.0f, 0.0f};
    case RC_Direction::DOWN:
        return {0.0f, -1.0f, 0.0f};
    case RC_Direction::LEFT:
        return {-1.0f, 0.0f, 0.0f};
    case RC_Direction::RIGHT:
        return {1.0f, 0.0f, 0.0f};
    }
    return engine::Vec3(0.0f);
}

bool RaycastCollider::IsColliding(std::uint32_t layerMask, float skinSize) const
{
    return GetCollision(layerMask, skinSize).collider != nullptr;
}

engine::RaycastHit RaycastCollider::GetCollision(std::uint32_t layerMask) const
{
    return GetCollision(layerMask, 0.0f);
}

engine::RaycastHit RaycastCollider::GetCollision(std::uint32_t layerMask, float extraDistance) const
{
    // A probe whose object is gone returns the same empty hit as a miss, so callers need to test
    // only the collider.
    engine::Object* o = transform.Get();
    if (!o) return {};
    const engine::Quat rotation = o->LocalRotation();
    engine::Ray ray;
    // For an object at (5, 2) turned 90 degrees counter-clockwise, offset (1, 0) starts the ray at
    // (5, 3) and DOWN points right.
    ray.origin = o->Position() + rotation * offset;
    ray.direction = rotation * DirectionVector(direction);
    const auto& physics = o->GetWorld().GetOrAddSystem<engine::Physics>();
    const auto hit = physics.Raycast(ray, distance + extraDistance, layerMask);
    return hit ? *hit : engine::RaycastHit{};
}

} // namespace pelluvia::Korvel2d
