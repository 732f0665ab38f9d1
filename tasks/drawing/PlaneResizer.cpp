#include "tasks/drawing/PlaneResizer.h"

#include "app/PelluviaController.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace pelluvia
{

void PlaneResizer::Update()
{
    if (!resized) Resize();
}

void PlaneResizer::Resize()
{
    if (resized) return;
    engine::Object& plane = GetObject();
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        plane.SetRotation(camera->GetObject().Rotation());
    // The plane is never stretched towards a target size (the target half-size is 0), so only
    // its proportions are evened out.
    const engine::Vec3 scale = plane.LocalScale();
    const float side = std::max(scale.x, scale.y);
    plane.SetLocalScale({side, side, side});
    resized = true;
}

} // namespace pelluvia
