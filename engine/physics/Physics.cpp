/*
 * Answers 3D ray queries by a linear walk over the registered colliders, and hands the same list
 * to the trigger tracker in the fixed phase. The list holds raw pointers in registration order, so
 * a collider must leave it on destruction, and that order also settles ties between equal
 * distances.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryFilter.h"

#include <algorithm>

namespace engine
{

Physics::Physics(World& owner) : world(owner)
{
}

void Physics::Register(Collider& collider)
{
    colliders.push_back(&collider);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const
{
    const QueryFilter filter{layerMask, queriesHitTriggers};
    std::optional<RaycastHit> best;
    for (const Collider* collider : colliders)
    {
        if (!filter.Accepts(*collider)) continue;
        // The best distance so far becomes the limit for the next collider. A hit exactly at that
        // limit can still come back, so the strict comparison is what keeps the earlier collider
        // on a tie.
        if (auto hit = collider->Raycast(ray, best ? best->distance : maxDistance);
            hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) const
{
    const QueryFilter filter{layerMask, queriesHitTriggers};
    std::vector<RaycastHit> hits;
    for (const Collider* collider : colliders)
        if (filter.Accepts(*collider))
            if (auto hit = collider->Raycast(ray, maxDistance)) hits.push_back(*hit);
    // Must be stable, or equal distances would lose their creation order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void Physics::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::Fixed) triggers.StepColliders(colliders);
}

void Physics::OnComponentDestroyed(Component& component)
{
    triggers.RemoveCollider(colliders, component, world.IsTearingDown());
}

} // namespace engine
