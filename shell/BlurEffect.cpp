/*
 * Averages pixels on the CPU: each frame LateUpdate renders the camera into an off-screen target,
 * reads that back into a texture, lets Apply blur it, and shows it on a sprite just behind the
 * near plane. Apply runs BoxPass twice, and the two one-dimensional averages combine into a square
 * blur. The target and texture are kept between frames until the camera's pixel size changes. The
 * sprite is made on the first blurred frame and afterwards hidden or shown.
 */
#include "shell/BlurEffect.h"

#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <vector>

namespace pelluvia
{
namespace
{

// One running-sum pass of radius r along rows (across) or columns (down).
void BoxPass(std::vector<engine::Color32>& pixels, int width, int height, int r, bool across)
{
    const int lines = across ? height : width;
    const int length = across ? width : height;
    // Sums read from this copy of the line, because at() overwrites pixels that later windows
    // still need.
    std::vector<engine::Color32> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l)
    {
        const auto at = [&](int i) -> engine::Color32&
        {
            const int x = across ? i : l;
            const int y = across ? l : i;
            return pixels[static_cast<std::size_t>(y * width + x)];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign)
        {
            // Positions beyond either end repeat the edge pixel, so the window holds 2r + 1
            // samples even at the border or when r exceeds the line.
            const engine::Color32& c = line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
            sum[0] += sign * c.r;
            sum[1] += sign * c.g;
            sum[2] += sign * c.b;
            sum[3] += sign * c.a;
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        const int n = 2 * r + 1;
        for (int i = 0; i < length; ++i)
        {
            engine::Color32& out = at(i);
            out.r = static_cast<std::uint8_t>(sum[0] / n);
            out.g = static_cast<std::uint8_t>(sum[1] / n);
            out.b = static_cast<std::uint8_t>(sum[2] / n);
            out.a = static_cast<std::uint8_t>(sum[3] / n);
            // Slides the window by one. With r = 2, pixel 0 averages positions -2 to 2; adding 3
            // and removing -2 leaves -1 to 3 for pixel 1. The cost per pixel therefore does not
            // grow with r.
            add(i + r + 1, 1);
            add(i - r, -1);
        }
    }
}

} // namespace

void BlurEffect::Apply(engine::Texture& picture, int iterationCount)
{
    if (iterationCount <= 0) return;
    // A count of 3 gives radius 6, a window of 13 pixels; 10 and above give radius 20, a window of
    // 41.
    const int radius = 2 * std::min(iterationCount, maxIterations);
    std::vector<engine::Color32> pixels = picture.GetPixels32();
    BoxPass(pixels, picture.Width(), picture.Height(), radius, true);
    BoxPass(pixels, picture.Width(), picture.Height(), radius, false);
    picture.SetPixels32(pixels);
    picture.Apply();
}

void BlurEffect::LateUpdate()
{
    PelSprite* shown = overlay.Get();
    auto* renderer = GetWorld().GetSystem<engine::Renderer>();
    auto* camera = GetObject().GetComponent<engine::Camera>();
    if (iterations <= 0 || !renderer || !camera)
    {
        if (shown) shown->GetObject().SetActive(false);
        return;
    }
    const engine::Rect pixels = camera->PixelRect();
    // At least one pixel each way, since BoxPass clamps to length - 1 and needs a non-empty line.
    const int width = std::max(1, static_cast<int>(pixels.width));
    const int height = std::max(1, static_cast<int>(pixels.height));
    if (!target || target->Width() != width || target->Height() != height)
    {
        target = std::make_shared<engine::RenderTexture>(width, height);
        blurred = std::make_shared<engine::Texture>(width, height);
    }
    // The picture under the blur is drawn without the blur itself.
    if (shown) shown->GetObject().SetActive(false);
    renderer->RenderCamera(*camera, *target);
    // On a failed read the sprite stays hidden, so this frame shows the plain picture.
    if (!renderer->ReadPixels(*target, *blurred, {0, 0, width, height})) return;
    Apply(*blurred, iterations);
    if (!shown)
    {
        // The orthographic size is half the view height: size 5 with aspect 1.5 gives a sprite of
        // 15 by 10.
        const float h = 2.0f * camera->orthographicSize;
        shown = PelSprite::CreateSpriteFromTexture("Blur", &GetObject(), {h * camera->Aspect(), h}, blurred);
        if (!shown) return;
        overlay = shown;
        shown->GetObject().SetLocalPosition({0.0f, 0.0f, camera->nearClip + 0.5f});
    }
    shown->SetTexture(blurred);
    shown->GetObject().SetActive(true);
}

void BlurEffect::OnDisable()
{
    if (PelSprite* shown = overlay.Get()) shown->GetObject().SetActive(false);
}

void BlurEffect::OnDestroy()
{
    if (PelSprite* shown = overlay.Get()) GetWorld().Destroy(shown->GetObject());
}

} // namespace pelluvia
