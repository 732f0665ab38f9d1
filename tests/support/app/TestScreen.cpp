/*
 * Writes screen measurements into PelluviaController's static members, so that layouts can be
 * tested with or without a window. UseOrientation and UseWindow both go through UseMetrics and
 * then add what it leaves out, while AddHeadlessCamera sets its own, smaller set. The values stay
 * until something overwrites them.
 */
#include "tests/support/app/TestScreen.h"

#include "tests/support/app/PixelShot.h"

#include "app/PelluviaController.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace test
{

using pelluvia::PelluviaController;

engine::Camera& TestScreen::AddHeadlessCamera(engine::World& world, float padding)
{
    PelluviaController::padding = padding;
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    engine::Object& cameraObject = world.CreateObject("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the height: 360 units above and below the centre make 720 units for 720 pixels.
    camera.orthographicSize = height / 2.0f;
    // From z = -500 this puts the far plane at z = 510.
    camera.farClip = 1010.0f;
    PelluviaController::mainCamera = &camera;
    return camera;
}

void TestScreen::UseMetrics(engine::Vec2 window)
{
    PelluviaController::ScreenWidth = window.x;
    PelluviaController::ScreenHeight = window.y;
    // A 1280 x 720 window gives a padding of 9.
    PelluviaController::padding = 0.0125f * window.y; // as the app measures it
    PelluviaController::safeAspect = window.x / window.y;
}

const std::array<TestScreen::Orientation, 2>& TestScreen::LandscapeAndPortrait()
{
    static const std::array<Orientation, 2> orientations = {
        {{"landscape", {width, height}, true}, {"portrait", {height, width}, false}}};
    return orientations;
}

void TestScreen::UseOrientation(const Orientation& orientation)
{
    UseMetrics(orientation.size);
    PelluviaController::landscape = orientation.landscape;
}

void TestScreen::UseWindow(PixelShot& shot)
{
    // The shot must have been opened, since its camera pointer is null before that.
    const float w = static_cast<float>(shot.World().GetScreen().width);
    const float h = static_cast<float>(shot.World().GetScreen().height);
    UseMetrics({w, h});
    PelluviaController::ScreenHeightUnSafe = h;
    PelluviaController::mainCamera = shot.Camera();
    PelluviaController::oObjects = &shot.World().CreateObject("Objects");
    PelluviaController::objectsTrf = PelluviaController::oObjects;
}

} // namespace test
