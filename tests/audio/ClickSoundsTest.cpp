#include "ui/ClickSounds.h"

#include "tests/audio/AudioTestFixture.h"

#include "ui/ButtonS.h"
#include "ui/InputS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia
{
namespace
{

// The sound control as start-up builds it, a button at the screen centre under the app's main
// camera (one unit per pixel on a 1280 x 720 screen) and a real pointer.
class ClickSoundsTest : public test::AudioTest
{
protected:
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
        Settings::SetSoundOn(true);
        engine::Object& cameraObject = driver.world.CreateObject("MainCamera");
        cameraObject.SetTag("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 360.0f;
        camera.farClip = 1010.0f;
        PelluviaController::mainCamera = &camera;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        driver.world.CreateObject("Input").AddComponent<InputS>();
        engine::Object& object = driver.world.CreateObject("Play");
        object.AddComponent<engine::BoxCollider>().size = {100.0f, 60.0f, 0.0f};
        button = &object.AddComponent<ButtonS>();
        driver.Step(frame);
    }

    void Pointer(bool down)
    {
        driver.world.GetInput().InjectMouseMove({640.0f, 360.0f});
        driver.world.GetInput().InjectMouseButton(0, down);
        driver.Step(frame);
    }

    // The clips of the one-shots alive (every player keeps its own "OneShotAudiosObj").
    std::vector<const engine::AudioClip*> Shots() const
    {
        std::vector<const engine::AudioClip*> clips;
        for (const auto& top : driver.world.Roots())
            if (top->Name() == "OneShotAudiosObj" && !top->IsBeingDestroyed())
                for (const auto& child : top->Children())
                    if (const auto* shot = child->GetComponent<engine::AudioSource>();
                        shot && !child->IsBeingDestroyed())
                        clips.push_back(shot->Clip());
        return clips;
    }

    ButtonS* button = nullptr;
};

TEST_F(ClickSoundsTest, APressPlaysTheDownClickAndTheReleaseTheUpClick)
{
    ASSERT_NE(Sound().buttonClickDown, nullptr);
    ASSERT_NE(Sound().buttonClickUp, nullptr);
    Pointer(true);
    EXPECT_EQ(Shots(), (std::vector<const engine::AudioClip*>{Sound().buttonClickDown}));
    Pointer(false);
    EXPECT_EQ(Shots(),
              (std::vector<const engine::AudioClip*>{Sound().buttonClickDown, Sound().buttonClickUp}));
}

TEST_F(ClickSoundsTest, AMutedButtonAndAMissingSoundControlPlayNothing)
{
    button->muteClickSound = true;
    Pointer(true);
    Pointer(false);
    EXPECT_TRUE(Shots().empty()) << "a muted button asks for no click";

    button->muteClickSound = false;
    PelluviaController::soundControl = {};
    Pointer(true);
    Pointer(false);
    EXPECT_TRUE(Shots().empty());
}

} // namespace
} // namespace pelluvia
