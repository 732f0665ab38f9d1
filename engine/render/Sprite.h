#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine
{

// A picture cut from a texture. rect is in texture pixels (lower-left origin); pivot is
// the point of the rect that sits at the renderer's origin, 0..1 from its lower-left
// corner; border is (left, bottom, right, top) in pixels, the part 9-slicing keeps.
// Shares its texture (std::shared_ptr); a missing texture draws white.
class Sprite final
{
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, Vec4 border = Vec4(0.0f));
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    std::string name;

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    Rect PixelRect() const { return rect; }
    Vec2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    Vec4 Border() const { return border; }
    // Size in scene units: rect size / pixels per unit.
    Vec2 Size() const;
    // The rect in normalised texture coordinates.
    Rect UvRect() const;

private:
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit;
    Vec4 border;
};

} // namespace engine
