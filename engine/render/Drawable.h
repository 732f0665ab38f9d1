#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine
{

// Base of every component that draws. The Renderer system asks each enabled drawable on
// an active object, once per camera whose culling mask holds the object's layer, to write
// its triangles (Build); the order is in engine/README.md ("Drawing"). An optional
// material replaces the default shader (a greyscale sprite, a radial fill); sprites keep
// their own texture and tint on top of it.
class Drawable : public Component
{
public:
    std::shared_ptr<Material> material;

    // Writes this renderer's triangles in its object's local space. Runs in the draw phase.
    virtual void Build(DrawBuilder& out) const = 0;
    // Masks draw first and write depth only (DepthMask, or any drawable whose material has
    // the DepthMask shader).
    virtual bool IsMask() const { return material && material->shader == ShaderKind::DepthMask; }
    // True when many small triangles make this drawable (a text): while what it draws stays
    // the same, the renderer may show a picture of it drawn once off screen instead.
    virtual bool CachesPicture() const { return false; }

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
};

} // namespace engine
