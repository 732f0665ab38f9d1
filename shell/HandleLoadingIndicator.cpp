/*
 * Animates a busy bar by shifting the texture on the object's material each frame.
 */
#include "shell/HandleLoadingIndicator.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace pelluvia
{

void HandleLoadingIndicator::Update()
{
    // Advances even in frames without a drawable: at speed 1, a frame of 0.02 s takes 0.02 off the
    // offset.
    offset -= GetWorld().GetTime().deltaTime * offsetSpeed;
    const auto* drawable = GetObject().GetComponent<engine::Drawable>();
    if (!drawable || !drawable->material) return;
    drawable->material->mainTextureOffset = {offset, 0.0f};
    drawable->material->mainTextureScale = {8.0f, 1.0f};
}

} // namespace pelluvia
