#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit2D.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>

namespace engine
{

// Base of the 2D colliders. A 2D shape lies in its object's plane: its local (x, y) points,
// `offset` included, are placed by the object's full transform (parents, rotation and
// non-uniform scale) and then read on world x and y only. Depth is ignored by 2D overlap,
// except that the object's world z (Depth) orders colliders that share a point and places
// the shape for 3D rays (Physics2D::GetRayIntersection, pointer dispatch). Queries and
// triggers see a collider while it is enabled and its object is active. Adding one
// registers it with the world's Physics2D (made on first use).
class Collider2D : public Component
{
public:
    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit); queries see it too, unless
    // Physics2D::queriesHitTriggers is off.
    bool isTrigger = false;
    // Local shift of the shape, before the object's transform.
    Vec2 offset{0.0f};

    // The world-aligned box around the shape: x and y as placed, z at Depth with size 0.
    virtual engine::Bounds Bounds() const = 0;
    // The object's world z.
    float Depth() const;

    // The shape alone, whatever its enabled flag, activity or layer. Edges count as inside.
    bool OverlapPoint(Vec2 worldPoint) const;
    // The shape alone: the first point of origin + t * unit(direction), 0 <= t <= maxDistance,
    // that lies in the shape. A query starting inside hits at distance 0 with a zero normal;
    // a zero direction tests the origin only.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance) const;

    void Awake() override;

protected:
    // A crossing in local space: the ray parameter and the local outward normal there.
    struct LocalHit
    {
        float t = 0.0f;
        Vec2 normal{0.0f};
    };

    Collider2D() = default;
    Collider2D(const Collider2D&) = default;

    // The object's placement seen from above: world (x, y, 1) = Placement() * local (x, y, 1).
    glm::mat3 Placement() const;
    // Bounds of a polygon given in local points (offset not yet applied).
    engine::Bounds PolygonBounds(std::span<const Vec2> points) const;
    // Polygon helpers in the polygon's own coordinates (local minus offset).
    // Even-odd containment, edges inside.
    static bool PolygonContains(std::span<const Vec2> points, Vec2 p);
    // The nearest edge crossing of a ray starting outside the polygon.
    static std::optional<LocalHit> PolygonRaycast(std::span<const Vec2> points, Vec2 origin, Vec2 direction);

private:
    // In local space, where the shape sits at `offset`.
    virtual bool ContainsLocal(Vec2 local) const = 0;
    // A ray starting outside the shape, in local space: its first crossing. The direction is
    // the image of a unit world direction, so t stays a world distance.
    virtual std::optional<LocalHit> RaycastLocal(Vec2 origin, Vec2 direction) const = 0;
};

} // namespace engine
