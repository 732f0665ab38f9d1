/*
 * Treats the sphere as a unit ball in a frame built from the object's matrix, centre and radius,
 * so that scaled or skewed placements reduce to one quadratic.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Object.h"
#include "engine/physics/AffineFrame.h"

#include <cmath>

namespace engine
{

engine::Bounds SphereCollider::Bounds() const
{
    const AffineFrame frame(GetObject().LocalToWorldMatrix(), center, Vec3(radius));
    return {frame.Centre(), frame.BallExtents() * 2.0f};
}

std::optional<RaycastHit> SphereCollider::RaycastShape(const Ray& ray, float maxDistance) const
{
    const AffineFrame frame(GetObject().LocalToWorldMatrix(), center, Vec3(radius));
    if (!frame.Invertible()) return std::nullopt;
    const glm::dvec3 origin = frame.PointToFrame(ray.origin);
    const glm::dvec3 direction = frame.DirectionToFrame(ray.direction);

    // |origin + t direction| = 1 in the frame, where the shape is the unit ball.
    const double a = glm::dot(direction, direction);
    const double b = glm::dot(origin, direction);
    const double c = glm::dot(origin, origin) - 1.0;
    // Strictly negative: an origin exactly on the surface goes on to the root test.
    if (c < 0.0) return std::nullopt; // starts inside
    const double discriminant = b * b - a * c;
    if (discriminant < 0.0) return std::nullopt;
    // The smaller root is the entry point. In frame units, origin (0, 0, -3) and direction (0, 0,
    // 1) give a = 1, b = -3, c = 8, discriminant 1 and t = 2.
    const double t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0.0 || t > maxDistance) return std::nullopt;

    RaycastHit hit;
    hit.distance = static_cast<float>(t);
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = frame.NormalToWorld(origin + direction * t);
    return hit;
}

} // namespace engine
