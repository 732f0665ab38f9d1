#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine
{

// A triangle mesh placed by its object's transform. Both faces of every triangle are hit,
// the normal facing back along the ray. A hit carries the uv and uv2 coordinates
// interpolated at the hit point ((0, 0) for a set the mesh does not have). Starts empty,
// hit by nothing.
class MeshCollider final : public Cloneable<MeshCollider, Collider>
{
public:
    // Replaces the mesh. A mesh with a Problem() is logged and refused: the old one stays
    // and false is returned.
    bool SetMesh(TriangleMesh value);
    const TriangleMesh& GetMesh() const { return mesh; }

    // Around the placed vertices; at the object's position with size 0 when empty.
    engine::Bounds Bounds() const override;

private:
    std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const override;

    TriangleMesh mesh;
};

} // namespace engine
