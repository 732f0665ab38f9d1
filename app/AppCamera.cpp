#include "app/AppCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

engine::Camera& AppCamera::Create(engine::World& world, int screenHeight)
{
    engine::Object& object = world.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.SetLocalPosition({0.0f, 0.0f, -distance});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographicSize = static_cast<float>(screenHeight) / 2.0f;
    camera.farClip = farClip;
    camera.backgroundColor = backgroundColor;
    return camera;
}

} // namespace pelluvia
