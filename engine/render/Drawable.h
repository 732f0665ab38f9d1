#pragma once

#include "engine/core/Component.h"
#include "engine/render/BuildKey.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Material.h"

#include <cstdint>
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

    bool Draws() const final { return true; }

    // Writes this renderer's triangles in its object's local space. Runs in the draw phase.
    virtual void Build(DrawBuilder& out) const = 0;
    // Masks draw first and write depth only (DepthMask, or any drawable whose material has
    // the DepthMask shader).
    virtual bool IsMask() const { return material && material->shader == ShaderKind::DepthMask; }
    // True when many small triangles make this drawable (a text): while what it draws stays
    // the same, the renderer may show a picture of it drawn once off screen instead.
    virtual bool CachesPicture() const { return false; }
    // For a drawable that caches its picture: a number, unique in its world, that stays the
    // same exactly while Build writes the same triangles (before the object's transform) for a
    // camera of `unitsPerPixel` world units per pixel, so that the renderer can show the
    // picture without building again. 0 when not known: the renderer then builds and compares.
    virtual std::uint64_t GeometryRevision(float unitsPerPixel) const
    {
        (void)unitsPerPixel;
        return 0;
    }
    // Writes into `key` everything Build reads besides the object's transform and the camera's
    // units per pixel and view box, so that while the key, transform and camera stand the
    // renderer draws the triangles of the last build again instead of building (BuildCache).
    // A drawable that reads anything else (another object, a clock, a texture's pixels it does
    // not add) must not write a key. False (the default): built every frame.
    virtual bool WriteBuildKey(BuildKey& key) const
    {
        (void)key;
        return false;
    }

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
};

} // namespace engine
