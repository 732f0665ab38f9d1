#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Color32.h"

#include <memory>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// A developer test of painting by regions: on its first frame the picture texPaint becomes the
// quad "imagePaint" (2489 x 2541 picture units, scaled to the screen width, at depth -100)
// whose region pixels (alpha 241 to 254) are marked with alpha 1. A press on it paints the
// brush brushTex in blue around the pointer, over marked pixels only (idrawMode 1), or toggles
// the mark of every pixel of the tapped colour (idrawMode 0); a press on "Restart" builds the
// picture again. Pixel coordinates count from the lower-left corner. Main thread only.
class RegionPaintTest final : public engine::Component
{
public:
    static constexpr int pictureWidth = 2489;
    static constexpr int pictureHeight = 2541;
    static constexpr engine::Color32 paintColor{0, 0, 255, 1};

    int idrawMode = 1;
    std::shared_ptr<engine::Texture> texPaint;
    std::shared_ptr<engine::Texture> brushTex;

    // Alpha 241..254 becomes 1, the mark of a paintable pixel.
    static void MarkRegions(engine::Texture& picture);
    // Every non-white brush pixel, centred on (x, y), paints the picture's pixel under it
    // blue when that pixel is marked.
    static void PaintBrush(engine::Texture& picture, const engine::Texture& brush, int x, int y);
    // Every pixel of the colour at (x, y) switches its mark: alpha 252 becomes 1, 1 becomes 252.
    static void ToggleRegion(engine::Texture& picture, int x, int y);

    void Start() override;
    void Update() override;

    engine::Object* Image() const;

private:
    void Build();

    engine::Handle<engine::Object> imagePaint;
};

} // namespace pelluvia
