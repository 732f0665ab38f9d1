/*
 * Builds a flat rectangle mesh and checks a mesh's index and uv lists against its vertex list.
 */
#include "engine/physics/TriangleMesh.h"

#include <algorithm>

namespace engine
{

TriangleMesh TriangleMesh::Quad(Vec2 size)
{
    const Vec2 h = size * 0.5f;
    TriangleMesh quad;
    quad.vertices = {{-h.x, -h.y, 0.0f}, {h.x, -h.y, 0.0f}, {-h.x, h.y, 0.0f}, {h.x, h.y, 0.0f}};
    // Both triangles share the diagonal from 1 to 2 and wind the same way, so the cross product of
    // their edges in order points along -z.
    quad.triangles = {0, 2, 1, 2, 3, 1};
    quad.uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    quad.uv2 = quad.uv;
    return quad;
}

// Reports the first problem found; a mesh with no vertices and no triangles passes.
std::string TriangleMesh::Problem() const
{
    if (triangles.size() % 3 != 0) return "triangle index count is not a multiple of 3";
    // Signed, so that an index of -1 is compared as -1 and not as a huge unsigned number.
    const auto count = static_cast<long long>(vertices.size());
    if (std::any_of(triangles.begin(), triangles.end(), [count](int i) { return i < 0 || i >= count; }))
        return "a triangle index is outside the vertex list";
    if (!uv.empty() && uv.size() != vertices.size()) return "uv count differs from the vertex count";
    if (!uv2.empty() && uv2.size() != vertices.size()) return "uv2 count differs from the vertex count";
    return {};
}

} // namespace engine
