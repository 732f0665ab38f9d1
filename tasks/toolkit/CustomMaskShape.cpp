/*
 * Gives an object a mesh with a depth-mask material and resizes it about an anchor. Build sets up
 * the mesh before the depth shift and the collider, since both work on it. ReshapeBounds computes
 * the new place and size, drops the old mesh and calls Build again.
 */
#include "tasks/toolkit/CustomMaskShape.h"

#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace pelluvia
{

engine::MeshRenderer* CustomMaskShape::ThisMeshFilter() const
{
    return GetObject().GetComponent<engine::MeshRenderer>();
}

engine::BoxCollider* CustomMaskShape::ThisBoxCollider() const
{
    return GetObject().GetComponent<engine::BoxCollider>();
}

void CustomMaskShape::Build()
{
    engine::MeshRenderer* renderer = ThisMeshFilter();
    if (!renderer) renderer = &GetObject().AddComponent<engine::MeshRenderer>();
    renderer->material = std::make_shared<engine::Material>(engine::ShaderKind::DepthMask);
    if (!renderer->mesh)
    {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->dynamic = true;
        TaskUtils::BuildRoundedQuad(*mesh, {0.0f, 0.0f, size.x, size.y}, false, true, 0.5f);
        renderer->mesh = std::move(mesh);
    }
    // The shift adds to what the vertices already hold, so a second Build on the same mesh moves
    // it by depth again; ReshapeBounds clears the mesh first.
    AddDepthToMesh(*renderer->mesh);
    engine::BoxCollider* collider = ThisBoxCollider();
    if (createBoxCollider)
    {
        if (!collider) collider = &GetObject().AddComponent<engine::BoxCollider>();
        const engine::Aabb& bounds = renderer->mesh->GetBounds();
        const engine::Vec3 centre = bounds.Center();
        const engine::Vec3 extent = bounds.Size();
        // The bounds were reset to z 0 by AddDepthToMesh, so the depth is put in here.
        collider->center = {centre.x, centre.y, -depth};
        collider->size = {extent.x, extent.y, 0.0002f};
    }
    else if (collider)
        GetWorld().DestroyImmediate(*collider);
}

engine::Mesh& CustomMaskShape::AddDepthToMesh(engine::Mesh& mesh) const
{
    for (engine::Vec3& vertex : mesh.vertices)
        vertex.z -= depth;
    mesh.SetBounds(engine::Aabb::FromMinMax({0.0f, 0.0f, 0.0f}, {size.x, size.y, 0.0f}));
    return mesh;
}

void CustomMaskShape::ReshapeBounds(engine::Vec3 dMin, engine::Vec3 dMax)
{
    const engine::Vec2 weights =
        (anchor >= 0 && anchor <= 8)
            ? engine::Vec2(static_cast<float>(anchor % 3) * 0.5f, static_cast<float>(anchor / 3) * 0.5f)
            : engine::Vec2(0.0f);
    const engine::Vec2 old = size;
    const engine::Vec2 resized{old.x + dMax.x - dMin.x, old.y + dMax.y - dMin.y};
    const auto term = [](float oldSide, float newSide, float weight)
    { return std::abs(oldSide) < 1e-5f ? 0.0f : -oldSide * weight + newSide * weight; };
    // With width 100, anchor 4, dMin.x -10 and dMax.x 30 the new width is 140, and the origin
    // moves by -10 - 50 + 70 = 10 in the object's own units. A side of about zero adds no anchor
    // term.
    const engine::Vec3 local{dMin.x + term(old.x, resized.x, weights.x),
                             dMin.y + term(old.y, resized.y, weights.y), 0.0f};
    GetObject().SetPosition(GetObject().TransformPoint(local));
    size = resized;
    // The mask's own mesh is rebuilt for the new size.
    if (engine::MeshRenderer* renderer = ThisMeshFilter()) renderer->mesh = nullptr;
    Build();
}

} // namespace pelluvia
