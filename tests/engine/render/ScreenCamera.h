#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace test
{

// Makes the world's screen 320 x 240 pixels and adds the camera the renderer tests draw with:
// orthographic, at z -100, one unit per pixel (120 units above and below the middle). The
// camera's object belongs to the world.
inline engine::Camera& AddScreenCamera(engine::World& world)
{
    world.GetScreen().width = 320;
    world.GetScreen().height = 240;
    engine::Object& object = world.CreateObject("Camera");
    object.SetLocalPosition({0, 0, -100});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographicSize = 120;
    return camera;
}

} // namespace test
