#include "tasks/media/WebPageBarPlate.h"

#include "app/PelluviaController.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace pelluvia
{

engine::Object& WebPageBarPlate::AddTo(engine::Object& host)
{
    // Below the safe area too, and wider than the window, so no edge of the picture shows.
    const float bottom = -PelluviaController::ScreenHeightUnSafe / 2.0f - PelluviaController::padding;
    const float top = PelluviaController::NaviBarTopYPos();
    const engine::Vec2 size{1.3f * PelluviaController::ScreenWidth, top - bottom};
    engine::Object& plate = host.GetWorld().CreateObject("WebPageBarPlate", &host);
    TaskUtils::CreateSpriteQuad(nullptr, size, &plate);
    plate.SetLocalPosition({0.0f, (top + bottom) / 2.0f - host.LocalPosition().y, 0.0f});
    if (auto* renderer = plate.GetComponent<engine::MeshRenderer>()) renderer->material->color = colour;
    return plate;
}

} // namespace pelluvia
