#pragma once

#include "tests/storage/StorageFixture.h"

#include "app/PelluviaController.h"
#include "devtools/ConsoleScene.h"
#include "shell/AppTemplates.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

namespace test
{

// A fresh data folder and preferences store (StorageFixture), the app's templates with the
// developer screen's, a 1280 x 720 screen of padding 10 seen by the main camera, and the
// objects root the screens build under.
class DevtoolsFixture : public StorageFixture
{
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        using pelluvia::PelluviaController;
        PelluviaController::padding = 10.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        engine::World& world = driver->world;
        engine::Object& cameraObject = world.CreateObject("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 360.0f;
        camera.farClip = 1010.0f;
        PelluviaController::mainCamera = camera;
        objects = &world.CreateObject("Objects");
        PelluviaController::oObjects = objects;
        engine::Templates& templates = world.GetOrAddSystem<engine::Templates>();
        pelluvia::AppTemplates::Register(templates);
        pelluvia::ConsoleScene::RegisterTemplate(templates);
        world.CreateObject("Input").AddComponent<pelluvia::InputS>();
    }

    void Frames(int count = 1) { driver->Steps(count); }

    engine::Object* objects = nullptr;
};

} // namespace test
