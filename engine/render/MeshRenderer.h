#pragma once

#include "engine/core/Colored.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

// Draws a mesh with a material (the Default shader in white without one). The mesh's
// vertex colours are multiplied by the material's colour. Colour reads and writes go to
// the material, which may be shared: give the renderer its own (Material::Clone) to tint
// it alone. A mesh that fails Mesh::IsValid draws nothing and is reported once.
class MeshRenderer final : public Cloneable<MeshRenderer, Drawable>, public Colored
{
public:
    std::shared_ptr<Mesh> mesh;

    // White without a material.
    Color GetColor() const override;
    // Makes a Default material first when there is none.
    void SetColor(const Color& value) override;

    void Build(DrawBuilder& out) const override;

private:
    mutable bool reportedInvalid = false;
};

} // namespace engine
