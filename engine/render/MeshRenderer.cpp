/*
 * Build copies the mesh into the draw builder, multiplying vertex colours by the material's colour
 * on the way. It checks the mesh first, since the copy loops index the arrays without further
 * tests.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine
{

Color MeshRenderer::GetColor() const
{
    return material ? material->color : Color{};
}

void MeshRenderer::SetColor(const Color& value)
{
    if (!material) material = std::make_shared<Material>();
    material->color = value;
}

void MeshRenderer::Build(DrawBuilder& out) const
{
    if (!mesh || mesh->vertices.empty()) return;
    if (!mesh->IsValid())
    {
        if (!reportedInvalid)
            Log::Warning("MeshRenderer on \"" + GetObject().Name() +
                         "\": the mesh's arrays do not match; not drawn");
        // The flag is not reset here, so a different invalid mesh assigned later is skipped
        // without a second warning.
        reportedInvalid = true;
        return;
    }
    out.SetState(DrawState::FromMaterial(material.get()));
    const Color tint = GetColor();
    const bool isMask = IsMask();
    const std::size_t n = mesh->vertices.size();
    // Taken before any vertex is added: mesh indexes count from 0, so with `first` at 100, index 2
    // becomes 102.
    const std::uint32_t first = out.NextVertex();
    for (std::size_t i = 0; i < n; ++i)
    {
        const Vec2 uv = mesh->uv.empty() ? Vec2(0.0f) : mesh->uv[i];
        const Vec2 uv2 = mesh->uv2.empty() ? uv : mesh->uv2[i];
        const Color c = mesh->colors.empty() ? Color{} : mesh->colors[i];
        // A mask ignores both vertex colours and tint.
        const Color32 color =
            isMask ? Color32{} : Color32::From({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        out.Vertex(mesh->vertices[i], uv, uv2, color);
    }
    for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3)
        out.Triangle(first + mesh->triangles[t], first + mesh->triangles[t + 1],
                     first + mesh->triangles[t + 2]);
}

} // namespace engine
