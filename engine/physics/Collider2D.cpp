/*
 * Answers point and ray queries by carrying them into the shape's local space with the inverse of
 * Placement, asking the derived ContainsLocal or RaycastLocal, and carrying a ray's hit back to
 * the world. Of the polygon helpers, PolygonBounds adds offset itself, while PolygonContains and
 * PolygonRaycast need points and query in the same space.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointerDispatch.h"

#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// Placements flatter than this (determinant of the 2D part) have no inside.
constexpr float FlatDeterminant = 1e-12f;
} // namespace

float Collider2D::Depth() const
{
    return GetObject().Position().z;
}

// Keeps the x and y rows of the object's matrix as a 2D affine transform: Vec3(p, 1) is placed as
// a point, Vec3(d, 0) ignores the translation. An object tilted about x or y gives a foreshortened
// shape.
glm::mat3 Collider2D::Placement() const
{
    const Mat4& m = GetObject().LocalToWorldMatrix();
    return glm::mat3(m[0][0], m[0][1], 0.0f, m[1][0], m[1][1], 0.0f, m[3][0], m[3][1], 1.0f);
}

engine::Bounds Collider2D::PolygonBounds(std::span<const Vec2> points) const
{
    const glm::mat3 placement = Placement();
    const float depth = Depth();
    if (points.empty())
    {
        const Vec3 at = placement * Vec3(offset, 1.0f);
        return {{at.x, at.y, depth}, Vec3(0.0f)};
    }
    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (const Vec2& p : points)
    {
        const Vec2 w(placement * Vec3(p + offset, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return engine::Bounds::FromMinMax({lo, depth}, {hi, depth});
}

bool Collider2D::PolygonContains(std::span<const Vec2> points, Vec2 p)
{
    if (points.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Vec2 a = points[j];
        const Vec2 b = points[i];
        // On the edge: inside, so a point on a shared border picks both shapes.
        const Vec2 ab = b - a;
        const Vec2 ap = p - a;
        const float cross = ab.x * ap.y - ab.y * ap.x;
        // cross is the distance from p to the edge's line times the edge length, so this allows
        // 1e-6 local units; the dot product keeps p between a and b.
        if (std::abs(cross) <= 1e-6f * glm::length(ab) && glm::dot(ap, p - b) <= 0.0f) return true;
        // Counts crossings to the right of p. The uneven comparison counts a shared corner once
        // and ensures ab.y is not 0 in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) inside = !inside;
    }
    return inside;
}

std::optional<Collider2D::LocalHit> Collider2D::PolygonRaycast(std::span<const Vec2> points, Vec2 origin,
                                                               Vec2 direction)
{
    if (points.size() < 3) return std::nullopt;
    std::optional<LocalHit> best;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Vec2 a = points[j];
        const Vec2 edge = points[i] - a;
        const float denominator = direction.x * edge.y - direction.y * edge.x;
        if (denominator == 0.0f) continue; // parallel
        const Vec2 toEdge = a - origin;
        // Solves origin + t * direction = a + s * edge. From (-3, 0) along (1, 0), the edge from
        // (-1, 1) to (-1, -1) gives t = 2 and s = 0.5.
        const float t = (toEdge.x * edge.y - toEdge.y * edge.x) / denominator;
        const float s = (toEdge.x * direction.y - toEdge.y * direction.x) / denominator;
        if (t < 0.0f || s < 0.0f || s > 1.0f || (best && t >= best->t)) continue;
        Vec2 normal(edge.y, -edge.x);
        if (glm::dot(normal, direction) > 0.0f) normal = -normal;
        best = LocalHit{t, normal};
    }
    return best;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const
{
    const glm::mat3 placement = Placement();
    if (std::abs(glm::determinant(placement)) <= FlatDeterminant) return false;
    return ContainsLocal(Vec2(glm::inverse(placement) * Vec3(worldPoint, 1.0f)));
}

std::optional<RaycastHit2D> Collider2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) const
{
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    const glm::mat3 placement = Placement();
    if (std::abs(glm::determinant(placement)) <= FlatDeterminant) return std::nullopt;
    const glm::mat3 toLocal = glm::inverse(placement);

    RaycastHit2D hit;
    hit.collider = const_cast<Collider2D*>(this);
    hit.object = &GetObject();
    const Vec2 localOrigin(toLocal * Vec3(origin, 1.0f));
    // Comes before the direction check, so a start inside the shape hits even with a zero
    // direction; distance and normal keep their defaults.
    if (ContainsLocal(localOrigin))
    {
        hit.point = origin;
        return hit;
    }
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
    const Vec2 unit = direction / length;
    // The local direction is not normalised again, so t stays a world distance: at scale 2 the
    // direction is half as long, and t = 3 covers 1.5 local units.
    const auto local = RaycastLocal(localOrigin, Vec2(toLocal * Vec3(unit, 0.0f)));
    if (!local || local->t > maxDistance) return std::nullopt;
    hit.distance = local->t;
    hit.point = origin + unit * local->t;
    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale.
    hit.normal = glm::normalize(Vec2(glm::transpose(toLocal) * Vec3(local->normal, 0.0f)));
    return hit;
}

void Collider2D::Awake()
{
    PointerDispatch::Install(GetWorld());
    GetWorld().GetOrAddSystem<Physics2D>().Register(*this);
}

} // namespace engine
