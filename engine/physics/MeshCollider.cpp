/*
 * Intersects rays with a triangle mesh by testing the triangles one after another and keeping the
 * nearest hit. SetMesh is the gate: the other methods index vertices and uv sets without range
 * checks, so they rely on it having turned away a mesh that reports a problem. Bounds and ray
 * tests place the vertices through the object's transform on each call, so nothing has to be
 * refreshed when the object moves, but the cost grows with the mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// The weights sum to 1: u belongs to i1, v to i2 and the rest to i0. With u = 0.25 and v = 0.5 the
// result is 0.25a + 0.25b + 0.5c.
Vec2 Interpolate(const std::vector<Vec2>& set, int i0, int i1, int i2, double u, double v)
{
    if (set.empty()) return Vec2(0.0f);
    const glm::dvec2 a(set[static_cast<std::size_t>(i0)]);
    const glm::dvec2 b(set[static_cast<std::size_t>(i1)]);
    const glm::dvec2 c(set[static_cast<std::size_t>(i2)]);
    return Vec2(a * (1.0 - u - v) + b * u + c * v);
}
} // namespace

bool MeshCollider::SetMesh(TriangleMesh value)
{
    if (const std::string problem = value.Problem(); !problem.empty())
    {
        Log::Error("MeshCollider on '" + GetObject().Name() + "': mesh refused, " + problem);
        return false;
    }
    mesh = std::move(value);
    return true;
}

engine::Bounds MeshCollider::Bounds() const
{
    const Object& object = GetObject();
    if (mesh.vertices.empty()) return {object.Position(), Vec3(0.0f)};
    Vec3 lo(std::numeric_limits<float>::max());
    // lowest(), not min(): min() is the smallest positive float and would leave the upper corner
    // too high for a mesh lying wholly at negative coordinates.
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : mesh.vertices)
    {
        const Vec3 p = object.TransformPoint(v);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return engine::Bounds::FromMinMax(lo, hi);
}

std::optional<RaycastHit> MeshCollider::RaycastShape(const Ray& ray, float maxDistance) const
{
    // World-space triangles, so a placement flat on some axis still works.
    const glm::dmat4 placement(GetObject().LocalToWorldMatrix());
    std::vector<glm::dvec3> world;
    world.reserve(mesh.vertices.size());
    for (const Vec3& v : mesh.vertices)
        world.emplace_back(placement * glm::dvec4(glm::dvec3(v), 1.0));

    const glm::dvec3 origin(ray.origin);
    const glm::dvec3 direction(ray.direction);
    std::optional<RaycastHit> best;
    // Shrinks with each accepted hit, so farther triangles drop out early. The test against it is
    // strict: a hit at exactly maxDistance counts, and of two triangles at equal t the later one
    // is kept.
    double bestT = maxDistance;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    {
        const int i0 = mesh.triangles[i];
        const int i1 = mesh.triangles[i + 1];
        const int i2 = mesh.triangles[i + 2];
        const glm::dvec3& p0 = world[static_cast<std::size_t>(i0)];
        const glm::dvec3 e1 = world[static_cast<std::size_t>(i1)] - p0;
        const glm::dvec3 e2 = world[static_cast<std::size_t>(i2)] - p0;
        // Möller-Trumbore: solves origin + t * direction = p0 + u * e1 + v * e2, leaving each
        // triangle as soon as u or v falls outside it.
        const glm::dvec3 pv = glm::cross(direction, e2);
        const double det = glm::dot(e1, pv);
        // Scaling by the edge lengths makes the cutoff independent of triangle size; a zero-length
        // edge gives 0 <= 0 and is skipped before the divisions by det.
        if (std::abs(det) <= 1e-12 * glm::length(e1) * glm::length(e2)) continue; // edge-on or degenerate
        const glm::dvec3 tv = origin - p0;
        const double u = glm::dot(tv, pv) / det;
        if (u < 0.0 || u > 1.0) continue;
        const glm::dvec3 qv = glm::cross(tv, e1);
        const double v = glm::dot(direction, qv) / det;
        if (v < 0.0 || u + v > 1.0) continue;
        const double t = glm::dot(e2, qv) / det;
        if (t < 0.0 || t > bestT) continue;

        bestT = t;
        glm::dvec3 normal = glm::normalize(glm::cross(e1, e2));
        if (glm::dot(normal, direction) > 0.0) normal = -normal;
        RaycastHit hit;
        hit.distance = static_cast<float>(t);
        hit.point = ray.GetPoint(hit.distance);
        hit.normal = Vec3(normal);
        hit.textureCoord = Interpolate(mesh.uv, i0, i1, i2, u, v);
        hit.textureCoord2 = Interpolate(mesh.uv2, i0, i1, i2, u, v);
        best = hit;
    }
    return best;
}

} // namespace engine
