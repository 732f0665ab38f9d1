#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{

// Triangle geometry for a mesh collider, in local units. `triangles` holds three vertex
// indices per triangle; `uv` and `uv2` are each either empty or one entry per vertex.
struct TriangleMesh final
{
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;

    // A `size` rectangle in the local x/y plane, centred on the origin; uv runs from (0, 0)
    // at the lower-left corner to (1, 1) at the upper-right, and uv2 equals uv.
    static TriangleMesh Quad(Vec2 size);

    // Empty when the mesh is usable, else what is wrong with it.
    std::string Problem() const;
};

} // namespace engine
