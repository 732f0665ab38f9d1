#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerTracker.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine
{

class Collider;
class World;

// The 3D physics world: ray queries against 3D colliders and their triggers. There is no
// dynamics: objects move only when code moves them, and every query reads the transforms
// as they are at the call. 2D colliders live apart in Physics2D and are never seen here.
// Get it with World::GetOrAddSystem<Physics>(); colliders make it when they are added.
//
// Rays: a collider is hit while it is enabled, its object is active in the hierarchy and
// the object's layer is in the mask (bit i = layer i). Triggers are hit too, unless
// queriesHitTriggers is off. A ray starting inside a box or sphere does not hit it; mesh
// colliders are hit on both faces. Distances are world units along the normalised
// direction; hits up to and including maxDistance count. A zero direction, a negative
// maxDistance or an empty mask find nothing.
//
// Triggers: after FixedUpdate in every fixed step (FramePhase::Fixed); see TriggerTracker.
class Physics final : public FrameSystem
{
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit Physics(World& owner);

    // Whether rays (and so the pointer) hit trigger colliders.
    bool queriesHitTriggers = true;

    // The nearest hit; on equal distances, the earlier created collider.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                      std::uint32_t layerMask = LayerMask::All) const;
    // Every hit collider once, nearest first (equal distances in creation order).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                       std::uint32_t layerMask = LayerMask::All) const;

    void OnPhase(FramePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class Collider;
    void Register(Collider& collider);

    World& world;
    std::vector<Collider*> colliders; // live ones, in creation order
    TriggerTracker triggers{TriggerTracker::Space::World3D};
};

} // namespace engine
