/*
 * Paints a small gradient texture in memory and hangs it on a plain quad below a parent object;
 * each shadow made gets a texture of its own.
 */
#include "ui/drawing/SoftShadow.h"

#include "app/PelluviaController.h"
#include "ui/drawing/TaskUtilsQuads.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <memory>

namespace pelluvia
{
namespace
{

std::shared_ptr<engine::Texture> ShadowTexture()
{
    constexpr int across = 64;
    constexpr int down = 16;
    constexpr float darkest = 0.26f;
    auto texture = std::make_shared<engine::Texture>(across, down);
    for (int y = 0; y < down; ++y)
    {
        // Rows go upwards from the bottom: the top row touches the panel.
        const float t = (static_cast<float>(y) + 0.5f) / down;
        for (int x = 0; x < across; ++x)
        {
            // Distance from the pixel's centre to the nearer side: 0.5 for both x = 0 and x = 63.
            const float edge = std::min(static_cast<float>(x) + 0.5f, across - static_cast<float>(x) - 0.5f);
            // The outer three columns on each side ramp up at about 0.17, 0.5 and 0.83; from the
            // fourth on the factor is 1.
            const float ends = std::clamp(edge / 3.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, {0.25f, 0.16f, 0.08f, darkest * t * t * ends});
        }
    }
    texture->Apply();
    return texture;
}

} // namespace

float SoftShadow::Height()
{
    return 1.2f * PelluviaController::padding;
}

engine::Object& SoftShadow::Create(engine::Object& parent, const std::string& name, float width)
{
    engine::Object& shadow = parent.GetWorld().CreateObject(name, &parent);
    TaskUtilsQuads::CreateSpriteQuadRounded(ShadowTexture(), {width, Height()}, &shadow, {}, 0.0f);
    return shadow;
}

} // namespace pelluvia
