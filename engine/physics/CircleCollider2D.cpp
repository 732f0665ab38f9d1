/*
 * Tests points and rays in local space, where the circle stays round whatever the placement; only
 * Bounds deals with the ellipse in world space.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine
{

engine::Bounds CircleCollider2D::Bounds() const
{
    const glm::mat3 placement = Placement();
    const Vec3 c = placement * Vec3(offset, 1.0f);
    const float r = std::abs(radius);
    // Half-width of the placed ellipse along world x and y.
    const Vec2 extents(r * std::hypot(placement[0][0], placement[1][0]),
                       r * std::hypot(placement[0][1], placement[1][1]));
    return {{c.x, c.y, Depth()}, Vec3(extents * 2.0f, 0.0f)};
}

bool CircleCollider2D::ContainsLocal(Vec2 local) const
{
    const Vec2 d = local - offset;
    return glm::dot(d, d) <= radius * radius;
}

std::optional<Collider2D::LocalHit> CircleCollider2D::RaycastLocal(Vec2 origin, Vec2 direction) const
{
    const Vec2 o = origin - offset;
    const float a = glm::dot(direction, direction);
    const float b = glm::dot(o, direction);
    const float c = glm::dot(o, o) - radius * radius;
    const float discriminant = b * b - a * c;
    if (!(a > 0.0f) || discriminant < 0.0f) return std::nullopt;
    // The smaller root of a*t*t + 2*b*t + c = 0 is where the ray enters. The division by a is
    // needed because direction need not have unit length here.
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0.0f) return std::nullopt;
    // The vector from the centre to the hit serves as the normal, left for Raycast to normalise.
    return LocalHit{t, o + direction * t};
}

} // namespace engine
