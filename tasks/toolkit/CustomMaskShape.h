#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class BoxCollider;
class Mesh;
class MeshRenderer;
} // namespace engine

namespace pelluvia
{

// A depth-only mesh on its object's mesh renderer: what lies behind its surface (depth units
// in front of the object's origin) and inside its outline is not drawn. Sizes in scene units.
class CustomMaskShape final : public PelluviaBehaviour
{
public:
    // The TaskUtils::Anchor point that stays in place when ReshapeBounds resizes the mask.
    int anchor = 4;
    engine::Vec2 size{100.0f, 100.0f};
    float depth = 6.0f;
    bool createBoxCollider = false;
    // Set by the caller for a mask on a left or right edge (it is stretched along y).
    bool isVertical = false;

    // Gives the renderer a depth-mask material; a renderer without mesh gets a rounded
    // rectangle from (0, 0) to size. The mesh is moved depth units forward; with
    // createBoxCollider a thin box collider covers it, else an existing one is removed.
    void Build();
    // Every vertex moved by (0, 0, -depth), the bounds (0, 0, 0)..(size, 0).
    engine::Mesh& AddDepthToMesh(engine::Mesh& mesh) const;
    // Moves the lower-left and upper-right corners by dMin and dMax, keeping the anchor point.
    void ReshapeBounds(engine::Vec3 dMin, engine::Vec3 dMax);

    engine::MeshRenderer* ThisMeshFilter() const;
    engine::BoxCollider* ThisBoxCollider() const;
};

} // namespace pelluvia
