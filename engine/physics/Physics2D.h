#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/TriggerTracker.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine
{

class Collider2D;
class World;

// The 2D physics world: point and ray queries against 2D colliders in the x/y plane, and
// their triggers. Kept apart from Physics: 3D rays never see 2D colliders and the other way
// round. Get it with World::GetOrAddSystem<Physics2D>(); colliders make it when added.
//
// Queries see a collider while it is enabled, its object is active in the hierarchy and the
// object's layer is in the mask (bit i = layer i); triggers too, unless queriesHitTriggers is
// off. Colliders sharing a point are ordered nearest first: the lowest Depth (world z; more
// negative is nearer the camera), then the earlier created. Shape edges count as inside.
//
// Triggers: after FixedUpdate in every fixed step (FramePhase::Fixed), overlapping on x and
// y whatever the depth; see TriggerTracker.
class Physics2D final : public FrameSystem
{
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit Physics2D(World& owner);

    bool queriesHitTriggers = true;

    // The nearest collider containing the world point, or nullptr.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = LayerMask::All) const;
    // All colliders containing the point, nearest first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = LayerMask::All) const;

    // The first collider along origin + t * unit(direction), 0 <= t <= distance: the smallest
    // t, then the nearest depth. Colliders containing the origin are hit at t = 0 with a zero
    // normal, so a zero direction is the point query OverlapPoint(origin) as a hit.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                        std::uint32_t layerMask = LayerMask::All) const;

    // A 3D ray against the 2D colliders, each taken as lying in the plane z = its Depth: the
    // nearest along the ray (distance in world units along the normalised direction, up to
    // and including maxDistance; equal distances: the earlier created). The hit's normal is
    // zero. A ray parallel to the planes finds nothing.
    std::optional<RaycastHit2D> GetRayIntersection(const Ray& ray, float maxDistance = Infinity,
                                                   std::uint32_t layerMask = LayerMask::All) const;

    void OnPhase(FramePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class Collider2D;
    void Register(Collider2D& collider);

    World& world;
    std::vector<Collider2D*> colliders; // live ones, in creation order
    TriggerTracker triggers{TriggerTracker::Space::Plane2D};
};

} // namespace engine
