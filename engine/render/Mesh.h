#pragma once

#include "engine/core/Math.h"
#include "engine/render/Aabb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

// Settings of Mesh::BuildRoundedQuad. Radii are fractions of half the shorter side when
// usePercentage is set (clamped to 0..1), else scene units.
struct RoundedQuadOptions
{
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool middleCenter = false;
    bool usePercentage = true;
    float roundEdges = 0.5f;
    float roundTopLeft = 0.0f;
    float roundTopRight = 0.0f;
    float roundBottomLeft = 0.0f;
    float roundBottomRight = 0.0f;
    float scale = 1.0f;
    int cornerVertexCount = 8;
    bool createUv = true;
    bool flipBackFaceUv = false;
    bool doubleSided = false;
};

// Triangles in an object's local space (scene units): plain arrays that callers fill and
// renderers and colliders read. uv, uv2, colors and normals are either empty or as long as
// vertices; a missing colour array reads as white, a missing uv2 as uv. Owned by whoever
// made it; renderers share it through std::shared_ptr. Every builder below repairs unusable
// counts and radii instead of failing.
class Mesh final
{
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<Color> colors;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> triangles; // three vertex indexes per triangle
    // Rebuilt often (a resizable mask); informational.
    bool dynamic = false;

    void Clear();
    // False when an index is out of range or an attribute array has the wrong length.
    bool IsValid() const;

    const Aabb& GetBounds() const { return bounds; }
    void SetBounds(const Aabb& value) { bounds = value; }
    void RecalculateBounds();
    // Area-weighted face normals, averaged per vertex.
    void RecalculateNormals();

    // Centred width x height rectangle: vertices (-w,-h) (-w,h) (w,-h) (w,h) for half sides
    // w and h, uv (0,0) (0,1) (1,0) (1,1), triangles (0,1,2) (3,2,1), white.
    static std::shared_ptr<Mesh> Quad(float width, float height);
    // Moves the four vertices of a Quad mesh to a new size; uv and triangles stay.
    static void ResizeQuad(Mesh& mesh, float width, float height);
    // Rectangle with quarter-circle corners, refilling `mesh`: vertex 0 at the centre, then
    // 4 x cornerVertexCount outline points clockwise from the left end of the top-left arc;
    // a double-sided mesh repeats the outline reversed for the back face.
    static void BuildRoundedQuad(Mesh& mesh, const RoundedQuadOptions& options);
    // A ring (a disc when innerRadius is 0) of `segments` steps starting straight below the
    // centre and running counter-clockwise; uv centred on 0 (use texture offset 0.5).
    // segments < 1 gives 60; ringWidth <= 0 gives 50.
    static std::shared_ptr<Mesh> Ring(int segments, float innerRadius, float ringWidth);
    // Upright cylinder about the y axis, centred on the origin. The side's u runs once
    // around (0 at -z, increasing towards +x), v from bottom 0 to top 1; caps are optional.
    static std::shared_ptr<Mesh> Cylinder(int segments = 32, float radius = 0.5f, float height = 2.0f,
                                          bool caps = true);

private:
    Aabb bounds;
};

} // namespace engine
