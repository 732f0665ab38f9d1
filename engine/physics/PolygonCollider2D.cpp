/*
 * Adapts a point list to the Collider2D polygon helpers, subtracting offset from positions but not
 * from directions, which a shift leaves unchanged.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace engine
{

engine::Bounds PolygonCollider2D::Bounds() const
{
    return PolygonBounds(points);
}

bool PolygonCollider2D::ContainsLocal(Vec2 local) const
{
    return PolygonContains(points, local - offset);
}

std::optional<Collider2D::LocalHit> PolygonCollider2D::RaycastLocal(Vec2 origin, Vec2 direction) const
{
    return PolygonRaycast(points, origin - offset, direction);
}

} // namespace engine
