#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

namespace engine
{

// Base of the 3D colliders. The shape is given in local units and placed by its object's
// full transform (position, rotation and non-uniform scale, parents included), read at the
// time of each query. Physics queries and triggers see a collider while it is enabled and its
// object is active in the hierarchy. Adding one registers it with the world's Physics (made
// on first use); it is owned by its object like any component.
class Collider : public Component
{
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit). Rays hit triggers too, unless
    // Physics::queriesHitTriggers is off.
    bool isTrigger = false;

    // The world-aligned box around the shape, in world units.
    virtual engine::Bounds Bounds() const = 0;
    // For triggers: whether the shape meets `box` (world units), asked only once the two
    // bounds overlap. Shapes that fill their bounds answer true; sparse ones (a tile grid)
    // look closer.
    virtual bool OverlapsBounds(const engine::Bounds& box) const
    {
        (void)box;
        return true;
    }

    // The shape alone, whatever its enabled flag, activity or layer: where `ray` first enters
    // it within maxDistance (world units). A ray starting inside a box or sphere does not hit
    // it. The direction is normalised here; a zero direction never hits.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    void Awake() override;

protected:
    Collider() = default;
    Collider(const Collider&) = default;

private:
    // `ray` has a unit direction. Fills point, normal, distance and texture coordinates.
    virtual std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const = 0;
};

} // namespace engine
