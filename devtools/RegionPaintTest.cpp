/*
 * Uses the alpha channel of a picture as a mask for painting: alpha 1 marks a pixel that may be
 * painted. Build marks the regions and puts the picture on a quad with a collider. Update casts a
 * ray from the pointer, turns the hit point into a texture pixel and hands it to PaintBrush or
 * ToggleRegion, depending on idrawMode. These steps change texPaint in place, and the quad shows
 * that same texture.
 */
#include "devtools/RegionPaintTest.h"

#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace pelluvia
{
namespace
{
bool IsWhite(engine::Color32 c)
{
    // Alpha is ignored, and only pure white counts: a brush pixel of (254, 255, 255) still paints.
    return c.r == 255 && c.g == 255 && c.b == 255;
}
} // namespace

void RegionPaintTest::MarkRegions(engine::Texture& picture)
{
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
        {
            engine::Color32 pixel = picture.GetPixel32(x, y);
            // Fully opaque pixels and those of alpha 240 or less stay as they are: 252 becomes 1,
            // 255 remains 255.
            if (pixel.a >= 241 && pixel.a <= 254)
            {
                pixel.a = 1;
                picture.SetPixel32(x, y, pixel);
            }
        }
    picture.Apply();
}

void RegionPaintTest::PaintBrush(engine::Texture& picture, const engine::Texture& brush, int x, int y)
{
    // Integer halves place the brush: at x = 10 a width of 5 covers 8 to 12, a width of 4 covers 8
    // to 11.
    const int left = x - brush.Width() / 2;
    const int bottom = y - brush.Height() / 2;
    for (int by = 0; by < brush.Height(); ++by)
        for (int bx = 0; bx < brush.Width(); ++bx)
        {
            const int px = left + bx;
            const int py = bottom + by;
            // Clips a brush that hangs over the edge; this must come before the picture's pixel is
            // read.
            if (px < 0 || py < 0 || px >= picture.Width() || py >= picture.Height()) continue;
            if (IsWhite(brush.GetPixel32(bx, by)) || picture.GetPixel32(px, py).a != 1) continue;
            // The paint colour itself has alpha 1, so a painted pixel stays marked and can be
            // painted again.
            picture.SetPixel32(px, py, paintColor);
        }
    picture.Apply();
}

void RegionPaintTest::ToggleRegion(engine::Texture& picture, int x, int y)
{
    // The point must lie inside the picture, which Update checks. Matching is by exact red, green
    // and blue over the whole picture, so separate areas of one colour switch together.
    const engine::Color32 tapped = picture.GetPixel32(x, y);
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px)
        {
            engine::Color32 pixel = picture.GetPixel32(px, py);
            if (pixel.r != tapped.r || pixel.g != tapped.g || pixel.b != tapped.b) continue;
            // A region marked by MarkRegions has alpha 1, so the first tap makes it 252, which
            // PaintBrush skips, and the next tap makes it 1 again.
            if (pixel.a == 252)
                pixel.a = 1;
            else if (pixel.a == 1)
                pixel.a = 252;
            else
                continue;
            picture.SetPixel32(px, py, pixel);
        }
    picture.Apply();
}

void RegionPaintTest::Start()
{
    if constexpr (!kDeveloperBuild) return;
    Build();
}

void RegionPaintTest::Build()
{
    // The old quad goes first, even if there is no picture to build a new one from.
    if (engine::Object* old = imagePaint.Get()) GetWorld().Destroy(*old);
    if (!texPaint) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    // The orthographic size is half the visible height: a size of 5 and an aspect of 1.5 give a
    // view 10 high and 15 wide.
    const float screenHeight = camera ? 2.0f * camera->orthographicSize : PelluviaController::ScreenHeight;
    const float screenWidth = camera ? screenHeight * camera->Aspect() : PelluviaController::ScreenWidth;
    engine::Object& image = GetWorld().CreateObject("imagePaint", &GetObject());
    image.SetLocalPosition({0.0f, 0.0f, -100.0f});
    const float scale = screenWidth / static_cast<float>(pictureWidth);
    image.SetLocalScale({scale, scale, 1.0f});
    auto& renderer = image.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Quad(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
    auto material = std::make_shared<engine::Material>();
    // Runs on each build, so regions switched off by ToggleRegion (alpha 252) are marked again.
    MarkRegions(*texPaint);
    material->SetTexture("_MainTex", texPaint);
    renderer.material = std::move(material);
    // Matches the quad's size, so a ray can hit any point of the picture; without a collider
    // presses would not find it.
    image.AddComponent<engine::BoxCollider>().size = {static_cast<float>(pictureWidth),
                                                      static_cast<float>(pictureHeight), 0.0f};
    imagePaint = image;
}

void RegionPaintTest::Update()
{
    if (!InputS::GetMouseButtonDown(0)) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({pointer.x, pointer.y}));
    if (!hit || !hit->object) return;
    // Tested before the picture, and returns, so a press that rebuilds does not paint as well.
    if (hit->object->Name() == "Restart")
    {
        Build();
        return;
    }
    engine::Object* image = imagePaint.Get();
    if (hit->object != image || !texPaint) return;
    const engine::Vec3 scale = image->LocalScale();
    // Undoes the quad's position and scale. This holds while no parent rotates or scales it.
    const engine::Vec3 local = (hit->point - image->Position()) / scale;
    // The quad's centre is local 0, which becomes 0.5 and so pixel 500 of a texture 1000 wide.
    // Rounding down turns a point just left of the picture into -1, which is rejected below; a
    // plain cast would give 0.
    const int x = static_cast<int>(std::floor((local.x / pictureWidth + 0.5f) * texPaint->Width()));
    const int y = static_cast<int>(std::floor((local.y / pictureHeight + 0.5f) * texPaint->Height()));
    if (x < 0 || y < 0 || x >= texPaint->Width() || y >= texPaint->Height()) return;
    // Mode 1 without a brush does nothing; it does not fall through to toggling.
    if (idrawMode == 1 && brushTex)
        PaintBrush(*texPaint, *brushTex, x, y);
    else if (idrawMode == 0)
        ToggleRegion(*texPaint, x, y);
}

engine::Object* RegionPaintTest::Image() const
{
    return imagePaint.Get();
}

} // namespace pelluvia
