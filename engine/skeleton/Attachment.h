#pragma once

#include "engine/core/Math.h"
#include "engine/skeleton/Atlas.h"

#include <string>
#include <vector>

namespace engine
{

enum class AttachmentKind
{
    Region,
    Mesh,
    BoundingBox,
};

// Vertex positions of a mesh or bounding box, in skeleton units. Unweighted: `positions`
// holds x, y per vertex in the slot bone's space. Weighted: per vertex `bones` holds a count
// n then n bone indexes, and `positions` holds x, y, weight for each of those bones, in that
// bone's space; the vertex is the weighted sum of the bones' transforms of its positions.
struct VertexWeights
{
    int vertexCount = 0;
    bool weighted = false;
    std::vector<int> bones;
    std::vector<float> positions;
};

// What a slot shows: a picture on a rectangle, a textured mesh, or an invisible polygon for
// hit tests. Owned by its skin (shared with the skeleton data), immutable once read.
struct Attachment
{
    AttachmentKind kind = AttachmentKind::Region;
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    // ---- Region and Mesh ----
    std::string path; // the atlas region's name (the attachment's name when not given)
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;

    // ---- Region: the picture's placement in the bone's space, and its four corners
    // (lower left, upper left, upper right, lower right) computed from it ----
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Vec2 corners[4];
    Vec2 cornerUvs[4];

    // ---- Mesh and BoundingBox ----
    VertexWeights vertices;
    // Mesh: texture coordinates in the page (v up, as textures are sampled), one per vertex.
    std::vector<Vec2> uvs;
    std::vector<unsigned> triangles;

    // Computes corners and uvs from the placement and the region (Region), or maps the
    // region-relative coordinates `regionUvs` (u right, v down, 0..1 over the whole
    // picture) into the page (Mesh).
    void UpdateRegion();
    void UpdateMeshUvs(const std::vector<float>& regionUvs);
};

} // namespace engine
