/*
 * Builds the main camera in the given world, sizing its view from the screen's pixels through
 * SceneHeight.
 */
#include "app/AppCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pelluvia
{

float AppCamera::SceneHeight(int screenWidth, int screenHeight)
{
    // Sides below 1 count as 1, which keeps the division below from dividing by zero.
    const auto shorter = static_cast<float>(std::max(1, std::min(screenWidth, screenHeight)));
    return shorterSideUnits * static_cast<float>(std::max(1, screenHeight)) / shorter;
}

engine::Camera& AppCamera::Create(engine::World& world, int screenWidth, int screenHeight)
{
    engine::Object& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.SetLocalPosition({0.0f, 0.0f, -distance});
    auto& camera = object.AddComponent<engine::Camera>();
    // The size is half the view's height: 1280x720 gives 720 / 2 = 360, 720x1280 gives 640.
    camera.orthographicSize = SceneHeight(screenWidth, screenHeight) / 2.0f;
    camera.farClip = farClip;
    camera.backgroundColor = backgroundColor;
    return camera;
}

} // namespace pelluvia
