/*
 * Answers point and ray queries over a flat list of registered 2D colliders and passes that list
 * to the trigger tracker in the fixed phase. Each query filters first and then runs the shape
 * test, reading transforms as they stand at the call. Ties fall back on list order, so
 * registration order must be preserved.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/QueryFilter.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Physics2D::Physics2D(World& owner) : world(owner)
{
}

void Physics2D::Register(Collider2D& collider)
{
    colliders.push_back(&collider);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) const
{
    const auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask) const
{
    const QueryFilter filter{layerMask, queriesHitTriggers};
    std::vector<Collider2D*> found;
    for (Collider2D* collider : colliders)
        if (filter.Accepts(*collider) && collider->OverlapPoint(point)) found.push_back(collider);
    // Colliders were gathered in creation order, and the stable sort keeps that order among equal
    // depths. OverlapPoint relies on this when it takes the front element.
    std::stable_sort(found.begin(), found.end(),
                     [](const Collider2D* a, const Collider2D* b) { return a->Depth() < b->Depth(); });
    return found;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               std::uint32_t layerMask) const
{
    const QueryFilter filter{layerMask, queriesHitTriggers};
    std::optional<RaycastHit2D> best;
    for (Collider2D* collider : colliders)
    {
        if (!filter.Accepts(*collider)) continue;
        const auto hit = collider->Raycast(origin, direction, distance);
        if (!hit) continue;
        // Equal distances are common here, since every collider containing the origin reports 0;
        // depth then decides, and at equal depth the earlier collider stays.
        if (!best || hit->distance < best->distance ||
            (hit->distance == best->distance && collider->Depth() < best->collider->Depth()))
            best = hit;
    }
    return best;
}

std::optional<RaycastHit2D> Physics2D::GetRayIntersection(const Ray& ray, float maxDistance,
                                                          std::uint32_t layerMask) const
{
    const float length = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
    const Vec3 direction = ray.direction / length;
    if (direction.z == 0.0f) return std::nullopt; // along the planes: no single crossing

    const QueryFilter filter{layerMask, queriesHitTriggers};
    std::optional<RaycastHit2D> best;
    for (Collider2D* collider : colliders)
    {
        if (!filter.Accepts(*collider)) continue;
        // Solves origin.z + t * direction.z = Depth. With origin z -10, direction z 0.6 and depth
        // 5, t = 15 / 0.6 = 25. As direction has unit length, t is a world distance.
        const float t = (collider->Depth() - ray.origin.z) / direction.z;
        // Drops planes behind the origin and NaN. Using >= against the best keeps the earlier
        // collider on a tie and saves the shape test.
        if (!(t >= 0.0f) || t > maxDistance || (best && t >= best->distance)) continue;
        const Vec3 at = ray.origin + direction * t;
        if (!collider->OverlapPoint({at.x, at.y})) continue;
        best = RaycastHit2D{collider, &collider->GetObject(), {at.x, at.y}, Vec2(0.0f), t};
    }
    return best;
}

void Physics2D::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::Fixed) triggers.StepColliders(colliders);
}

void Physics2D::OnComponentDestroyed(Component& component)
{
    triggers.RemoveCollider(colliders, component, world.IsTearingDown());
}

} // namespace engine
