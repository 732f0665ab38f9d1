/*
 * Treats the rectangle as a four-point polygon for bounds and rays, but tests points directly
 * against its half-sizes, edges included.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine
{

std::array<Vec2, 4> BoxCollider2D::Corners() const
{
    const Vec2 h = glm::abs(size) * 0.5f;
    return {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}};
}

engine::Bounds BoxCollider2D::Bounds() const
{
    return PolygonBounds(Corners());
}

bool BoxCollider2D::ContainsLocal(Vec2 local) const
{
    const Vec2 d = glm::abs(local - offset);
    const Vec2 h = glm::abs(size) * 0.5f;
    return d.x <= h.x && d.y <= h.y;
}

std::optional<Collider2D::LocalHit> BoxCollider2D::RaycastLocal(Vec2 origin, Vec2 direction) const
{
    // Corners lack the offset, so the origin is shifted back by it instead; direction and t are
    // unaffected.
    return PolygonRaycast(Corners(), origin - offset, direction);
}

} // namespace engine
