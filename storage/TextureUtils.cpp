/*
 * Makes new textures by scaling, cropping or reading the screen. The factor form of ScaleTexture
 * passes an unrounded size to the other form, which fills the result pixel by pixel, while
 * CropTexture only works out a rectangle and leaves the copying to the image. GetScreenshot alone
 * depends on the current world and its renderer.
 */
#include "storage/TextureUtils.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

std::shared_ptr<engine::Texture> TextureUtils::ScaleTexture(const engine::Texture& image, float factor)
{
    return ScaleTexture(image, image.Width() * factor, image.Height() * factor);
}

std::shared_ptr<engine::Texture> TextureUtils::ScaleTexture(const engine::Texture& image, float width,
                                                            float height)
{
    const int w = std::max(1, static_cast<int>(std::nearbyint(width)));
    const int h = std::max(1, static_cast<int>(std::nearbyint(height)));
    auto scaled = std::make_shared<engine::Texture>(w, h, image.Format());
    // Width and height are divisors below, so a size of zero or less returns here, with a texture
    // of at least 1 by 1 and no pixel set.
    if (width <= 0.0f || height <= 0.0f) return scaled;
    for (int i = 0; i < w * h; ++i)
    {
        // For a 4 by 2 result, i = 5 samples u = 1 / 4, v = 1 / 2 and is stored at (1, 1).
        const float u = std::fmod(static_cast<float>(i), width) / width;
        const float v = std::floor(i / width) / height;
        scaled->SetPixel(i % w, i / w, image.GetPixelBilinear(u, v));
    }
    scaled->Apply();
    return scaled;
}

std::shared_ptr<engine::Texture> TextureUtils::CropTexture(const engine::Texture& image,
                                                           engine::Vec2 targetSize)
{
    const auto W = static_cast<float>(image.Width());
    const auto H = static_cast<float>(image.Height());
    if (targetSize.x <= 0.0f || targetSize.y <= 0.0f) return image.Clone();
    const float a = targetSize.y / targetSize.x;
    // The width of the block at full image height. For a square target, a 200 by 100 image has cw
    // = 100 and loses 50 columns on each side; a 100 by 200 image has cw = 200, which does not
    // fit, so it keeps its width and takes ch = 100 rows from y0 = 50.
    const float cw = H / a;
    float x0 = 0.0f, y0 = 0.0f, width = W, height = H;
    if (W >= cw)
    {
        x0 = (W - cw) / 2.0f;
        width = std::min(cw, W - x0);
    }
    else
    {
        const float ch = a * W;
        y0 = (H - ch) / 2.0f;
        height = std::min(ch, H - y0);
    }
    x0 = std::clamp(x0, 0.0f, W);
    y0 = std::clamp(y0, 0.0f, H);
    return image.Cropped(
        {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(width), static_cast<int>(height)});
}

std::shared_ptr<engine::Texture> TextureUtils::GetScreenshot()
{
    engine::World* world = engine::World::Current();
    engine::Renderer* renderer = world ? world->GetSystem<engine::Renderer>() : nullptr;
    if (!renderer) return nullptr;
    const auto& screen = world->GetScreen();
    auto shot = std::make_shared<engine::Texture>(screen.width, screen.height, engine::TextureFormat::RGB24);
    if (!renderer->ReadScreenPixels(*shot, {0, 0, screen.width, screen.height})) return nullptr;
    return shot;
}

} // namespace pelluvia
