#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PickKey.h"

namespace engine
{

bool PolygonCollider2D::WriteShapeKey(PickKey& key) const
{
    key.AddRange(std::span<const Vec2>(points));
    key.Add(offset);
    return true;
}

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
