#include "games/minigame/FollowCamera.h"

#include "games/minigame/BtnHelper.h"
#include "games/minigame/CharacterSettings.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/ClippedSprite.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using pelluvia::Korvel2d::FollowCamera;
using pelluvia::Korvel2d::HealthHandler;
using pelluvia::Korvel2d::MCtrl;

// The game camera over a level of 200 x 100 world units, a 16:9 screen, and the player.
class FollowCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        engine::Object& cameraObject = world.CreateObject("GameCamera");
        cameraObject.SetPosition({50.0f, 20.0f, -50.0f});
        cameraObject.AddComponent<engine::Camera>().SetAspect(16.0f / 9.0f);
        follow = &cameraObject.AddComponent<FollowCamera>();
        engine::Object& player = world.CreateObject("AnimatedPlayer");
        player.AddComponent<pelluvia::Korvel2d::CharacterSettings>();
        player.SetPosition({50.0f, 20.0f, 0.0f});
        follow->target = player;
        follow->rectTileMap = {0.0f, 0.0f, 200.0f, 100.0f};
        follow->camPosX = 50.0f;
        follow->UpdateCamPos(true);
    }
    void TearDown() override { test::ResetAppState(); }

    engine::Vec3 CameraAfterPlayerAt(float x, float y)
    {
        follow->target->SetPosition({x, y, 0.0f});
        follow->UpdateCamPos(false);
        return follow->GetObject().Position();
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    FollowCamera* follow = nullptr;
};

// Inside the middle 30 % of the screen the camera stays; beyond it the player is kept at the
// dead zone's edge; near the level's edges the camera stops following.
TEST_F(FollowCameraTest, TheCameraFollowsOutsideTheDeadZoneAndStopsAtTheLevelsEdges)
{
    const float SW = MCtrl::state.ScreenWidth;
    const float SH = MCtrl::state.ScreenHeight;
    ASSERT_FLOAT_EQ(SH, 26.0f) << "orthographic size 13 at 16:9";
    const float N = follow->noFollowWidth;
    ASSERT_NEAR(N, 0.3f * SW, 1e-4f);
    EXPECT_FLOAT_EQ(follow->GetObject().Position().z, -50.0f);

    EXPECT_FLOAT_EQ(CameraAfterPlayerAt(50.0f + N / 2.0f - 0.5f, 20.0f).x, 50.0f) << "inside the dead zone";
    EXPECT_NEAR(CameraAfterPlayerAt(50.0f + N / 2.0f + 2.0f, 20.0f).x, 52.0f, 1e-4f);
    EXPECT_NEAR(CameraAfterPlayerAt(40.0f, 20.0f).x, 40.0f + N / 2.0f, 1e-4f);
    EXPECT_NEAR(CameraAfterPlayerAt(40.0f, 20.0f).y, 20.0f + SH * follow->cameraShiftYcoef, 1e-4f)
        << "vertically without a dead zone";

    // Closer to the left edge than half a screen minus half the dead zone: no more following.
    const float stopped = CameraAfterPlayerAt(SW / 2.0f - N / 2.0f + 0.1f, 20.0f).x;
    EXPECT_FLOAT_EQ(CameraAfterPlayerAt(SW / 2.0f - N / 2.0f - 1.0f, 20.0f).x, stopped);
    // Closer to the bottom than half a screen: the height stays.
    const float high = CameraAfterPlayerAt(stopped, SH / 2.0f + 1.0f).y;
    EXPECT_FLOAT_EQ(CameraAfterPlayerAt(stopped, SH / 2.0f - 1.0f).y, high);
}

// Health 0 keeps the game running; the next loss glides the player back to its start and then
// ends the game, unfinished, forgetting the touch buttons.
TEST_F(FollowCameraTest, HealthBelowZeroGlidesThePlayerHomeAndEndsTheGame)
{
    engine::Object& heart = world.CreateObject("HeartUp");
    HealthHandler::shared.heartUpSpr = heart.AddComponent<engine::ClippedSprite>();
    engine::Object& player = *follow->target.Get();
    MCtrl::state.playerChSet = player.GetComponent<pelluvia::Korvel2d::CharacterSettings>();
    MCtrl::state.playerStartPos = {3.0f, 4.0f, 0.0f};
    MCtrl::state.mainController =
        world.CreateObject("Controller").AddComponent<pelluvia::Korvel2d::MainController>();
    std::vector<bool> exits;
    pelluvia::Korvel2d::MainController::SubscribeOnExit([&](bool finished) { exits.push_back(finished); });
    pelluvia::Korvel2d::BtnHelper::btnsList.emplace_back();

    HealthHandler::shared.points = 90;
    HealthHandler::AddPoints(20);
    EXPECT_EQ(HealthHandler::shared.points, 110);
    EXPECT_FLOAT_EQ(HealthHandler::shared.heartUpSpr->clipRect.width, 1.0f) << "full above 100";
    HealthHandler::AddPoints(-110);
    EXPECT_EQ(HealthHandler::shared.points, 0);
    EXPECT_FLOAT_EQ(HealthHandler::shared.heartUpSpr->clipRect.width, 0.0f);
    driver.Steps(180);
    EXPECT_TRUE(exits.empty()) << "health 0 still plays";

    HealthHandler::AddPoints(-1);
    EXPECT_FLOAT_EQ(player.LocalPosition().z, -4.0f);
    driver.Steps(60);
    EXPECT_TRUE(exits.empty()) << "the glide takes 2 s";
    driver.Steps(70);
    EXPECT_EQ(exits, std::vector<bool>{false});
    EXPECT_EQ(player.LocalPosition(), MCtrl::state.playerStartPos);
    EXPECT_TRUE(pelluvia::Korvel2d::BtnHelper::btnsList.empty());
}

} // namespace
