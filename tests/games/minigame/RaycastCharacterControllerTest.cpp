#include "games/minigame/RaycastCharacterController.h"

#include "games/minigame/CharacterSettings.h"
#include "games/minigame/HealthHandler.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MainMenu.h"
#include "games/minigame/RaycastCharacterInput.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TileMapCollider.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using pelluvia::Korvel2d::CharacterState;
using pelluvia::Korvel2d::RaycastCharacterController;
using pelluvia::Korvel2d::RaycastCharacterInput;
using pelluvia::Korvel2d::RaycastCollider;
using pelluvia::Korvel2d::RC_Direction;

constexpr int groundLayer = 10;
// The player's box: 2 wide, 4 high, centred on its object.
constexpr float halfWidth = 1.0f;
constexpr float halfHeight = 2.0f;
// Ground is a tile row whose top is at y 0; a wall stands at x 20 (its left face).
constexpr float wallFace = 20.0f;

RaycastCollider Probe(float x, float y, RC_Direction direction, float distance)
{
    RaycastCollider probe;
    probe.offset = {x, y, 0.0f};
    probe.direction = direction;
    probe.distance = distance;
    return probe;
}

// A level on the fake clock: a ground of tiles, a wall, and the player standing or dropped at
// a height, steered by a plain input. Each case runs at its own frame rate.
class RaycastCharacterControllerTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        world.GetOrAddSystem<engine::Physics>();
        engine::Object& ground = world.CreateObject("Ground");
        ground.SetLayer(groundLayer);
        // 40 columns of 2 units from x -40, one row from y -2 to 0.
        ground.SetLocalPosition({-40.0f, -2.0f, 0.0f});
        ground.AddComponent<engine::TileMapCollider>().SetCells(40, 1, std::vector<std::uint8_t>(40, 1),
                                                                {2.0f, 2.0f});
        engine::Object& wall = world.CreateObject("Wall");
        wall.SetLayer(groundLayer);
        wall.SetLocalPosition({wallFace + 1.0f, 5.0f, 0.0f});
        wall.AddComponent<engine::BoxCollider>().size = {2.0f, 10.0f, 100.0f};
    }

    void TearDown() override { test::ResetAppState(); }

    RaycastCharacterController& AddPlayer(engine::Vec3 at)
    {
        engine::Object& player = world.CreateObject("AnimatedPlayer");
        player.SetLocalPosition(at);
        input = &player.AddComponent<RaycastCharacterInput>();
        auto& controller = player.AddComponent<RaycastCharacterController>();
        controller.backgroundLayer = groundLayer;
        for (float x : {-0.7f, 0.0f, 0.7f})
            controller.feetColliders.push_back(Probe(x, 0.0f, RC_Direction::DOWN, halfHeight));
        for (float x : {-0.7f, 0.7f})
            controller.headColliders.push_back(Probe(x, 0.0f, RC_Direction::UP, halfHeight));
        for (float y : {-1.5f, 0.0f, 1.5f})
        {
            controller.sideColliders.push_back(Probe(0.0f, y, RC_Direction::LEFT, halfWidth));
            controller.sideColliders.push_back(Probe(0.0f, y, RC_Direction::RIGHT, halfWidth));
        }
        controller.characterInput = input;
        controller.Created();
        return controller;
    }

    double Frame() const { return 1.0 / GetParam(); }
    // Runs `seconds` of frames at the case's rate.
    void Run(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * GetParam()));
        driver.Steps(frames, Frame());
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    RaycastCharacterInput* input = nullptr;
};

// The same outcomes at every frame rate, within what one frame of the slowest rate moves.
constexpr float positionTolerance = 0.35f;

TEST_P(RaycastCharacterControllerTest, StandsOnTheGroundWithoutInput)
{
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    Run(1.0);
    EXPECT_NEAR(player.GetObject().Position().y, halfHeight, 0.05f);
    EXPECT_NEAR(player.GetObject().Position().x, 0.0f, 1e-4f);
    EXPECT_TRUE(player.IsGrounded(0.05f));
}

TEST_P(RaycastCharacterControllerTest, FallsAndLandsOnTheGround)
{
    RaycastCharacterController& player = AddPlayer({0.0f, 12.0f, 0.0f});
    Run(0.3);
    EXPECT_LT(player.GetObject().Position().y, 12.0f);
    EXPECT_FALSE(player.IsGrounded(0.05f));
    Run(2.0);
    EXPECT_NEAR(player.GetObject().Position().y, halfHeight, 0.05f);
    // Standing, the speed is at most the one frame of gravity that the ground takes back.
    EXPECT_LE(std::abs(player.Velocity().y), 9.81f * 1.8f * static_cast<float>(Frame()) + 1e-4f);
    EXPECT_TRUE(player.IsGrounded(0.05f));
}

// Running either way: the speed is clamped to the walk speed, the same left and right, and
// the distance after a second matches at every frame rate.
TEST_P(RaycastCharacterControllerTest, RunsLeftAndRightAtTheSameClampedSpeed)
{
    struct Case
    {
        float x;
        float sign;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.7f, 1.0f}, Case{-0.7f, -1.0f}})
    {
        SCOPED_TRACE("x " + std::to_string(c.x));
        RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
        input->set_x(c.x);
        Run(1.0);
        EXPECT_NEAR(player.Velocity().x, c.sign * player.movement.walkSpeed, 1e-3f);
        // Speed builds up within a few frames: nearly a full second at walk speed.
        EXPECT_NEAR(player.GetObject().Position().x, c.sign * 2.95f, positionTolerance);
        EXPECT_NEAR(player.GetObject().Position().y, halfHeight, 0.05f);
        world.DestroyImmediate(player.GetObject());
    }
}

TEST_P(RaycastCharacterControllerTest, DragStopsTheRunInTheSameTimeAtAnyFrameRate)
{
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    input->set_x(1.0f);
    Run(1.0);
    const float before = player.GetObject().Position().x;
    input->set_x(0.0f);
    Run(0.5);
    // Drag 1.15 per 1/60 s: the glide is 3 / 60 x the sum of 1.15^-k, about 0.33 units.
    EXPECT_NEAR(player.GetObject().Position().x - before, 0.33f, 0.05f);
    EXPECT_LT(std::abs(player.Velocity().x), 0.05f);
}

TEST_P(RaycastCharacterControllerTest, JumpsToTheSameHeightAndLandsAgain)
{
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    input->set_jumpButtonDown(true);
    driver.Step(Frame());
    input->set_jumpButtonDown(false);
    EXPECT_EQ(player.State(), CharacterState::JUMPING);
    float apex = player.GetObject().Position().y;
    const int frames = static_cast<int>(std::lround(0.8 * GetParam()));
    for (int i = 0; i < frames; ++i)
    {
        driver.Step(Frame());
        apex = std::max(apex, player.GetObject().Position().y);
    }
    // Up at 10 units/s against 1.8 x gravity: about 2.8 units above the start.
    EXPECT_NEAR(apex - halfHeight, 2.83f, 0.3f);
    Run(1.5);
    EXPECT_NEAR(player.GetObject().Position().y, halfHeight, 0.05f);
    EXPECT_TRUE(player.IsGrounded(0.05f));
    EXPECT_EQ(player.jumpCount, 0);
}

TEST_P(RaycastCharacterControllerTest, TheDebugLogTellsTheJumpDecisions)
{
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    Run(0.2);
    {
        const engine::LogCapture quiet;
        input->set_jumpButtonDown(true);
        driver.Step(Frame());
        input->set_jumpButtonDown(false);
        EXPECT_TRUE(quiet.Containing("JUMP grounded = ").empty()) << "only with isDebug";
    }
    Run(1.5);
    player.isDebug = true;
    const engine::LogCapture log;
    input->set_jumpButtonDown(true);
    driver.Step(Frame());
    input->set_jumpButtonDown(false);
    input->set_jumpButtonHeld(true);
    driver.Step(Frame());
    input->set_jumpButtonHeld(false);
    EXPECT_EQ(log.Containing("JUMP grounded = true myParent = false velocity.y = ").size(), 1u);
    EXPECT_EQ(log.Containing(" ! --- jumpButtonHeld   velocity.y = ").size(), 1u);
}

TEST_P(RaycastCharacterControllerTest, NoJumpInTheAir)
{
    RaycastCharacterController& player = AddPlayer({0.0f, 12.0f, 0.0f});
    Run(0.2);
    const float falling = player.Velocity().y;
    ASSERT_LT(falling, 0.0f);
    input->set_jumpButtonDown(true);
    driver.Step(Frame());
    EXPECT_LT(player.Velocity().y, 0.0f);
    EXPECT_EQ(player.jumpCount, 0);
}

TEST_P(RaycastCharacterControllerTest, AWallStopsTheRunAtItsFace)
{
    RaycastCharacterController& player = AddPlayer({wallFace - 6.0f, halfHeight, 0.0f});
    input->set_x(1.0f);
    Run(4.0);
    EXPECT_NEAR(player.GetObject().Position().x, wallFace - halfWidth, 0.1f);
    EXPECT_NEAR(player.Velocity().x, 0.0f, 0.5f);
    // Turning back leaves the wall at once.
    input->set_x(-1.0f);
    Run(0.5);
    EXPECT_LT(player.GetObject().Position().x, wallFace - halfWidth - 0.5f);
}

TEST_P(RaycastCharacterControllerTest, LongFramesAreCappedAtTheFrameLimit)
{
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    input->set_x(1.0f);
    Run(1.0);
    const float before = player.GetObject().Position().x;
    // One stalled half second moves no further than one capped frame.
    driver.Step(0.5);
    EXPECT_NEAR(player.GetObject().Position().x - before, player.movement.walkSpeed * 0.05f, 0.02f);
}

// In water, well above the ground: up on the stick rises at the climbing speed / 1.2 and down
// sinks at half the climbing speed, the same at every frame rate.
TEST_P(RaycastCharacterControllerTest, SwimsUpAndDownInWater)
{
    RaycastCharacterController& player = AddPlayer({0.0f, 10.0f, 0.0f});
    player.isWaterLayer = true;
    input->set_y(1.0f);
    Run(1.0);
    const float risen = player.GetObject().Position().y;
    EXPECT_NEAR(risen - 10.0f, player.climbing.speed / 1.2f, 0.05f);
    input->set_y(-1.0f);
    Run(1.0);
    EXPECT_NEAR(risen - player.GetObject().Position().y, player.climbing.speed * 0.5f, 0.05f);
}

// Staying in water dims the player and costs 4 health points once per cycle of about 2.9 s,
// at every frame rate; leaving it restores the full tint.
TEST_P(RaycastCharacterControllerTest, StayingInWaterCostsFourPointsPerCycle)
{
    RaycastCharacterController& player = AddPlayer({0.0f, 6.0f, 0.0f});
    auto& sprite = player.GetObject().AddComponent<engine::SpriteRenderer>();
    player.Start();
    pelluvia::Korvel2d::HealthHandler::shared.points = 100;
    player.isWaterLayer = true;
    Run(2.5);
    EXPECT_EQ(pelluvia::Korvel2d::HealthHandler::shared.points, 100)
        << "no damage before the first cycle ends";
    Run(6.5);
    EXPECT_EQ(pelluvia::Korvel2d::HealthHandler::shared.points, 88) << "three cycles in 9 s";
    player.isWaterLayer = false;
    Run(0.1);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
    EXPECT_FLOAT_EQ(player.flickerTimeout, 3.0f);
}

// What the player's trigger does with the level's objects tagged "Friend": a locked friend
// stops it, a key is registered (the star also boosts it), the exit finishes the level, or
// with the menu in use shows the menu in continue mode instead.
TEST_P(RaycastCharacterControllerTest, FriendTriggersStopRegisterBoostAndFinish)
{
    using pelluvia::Korvel2d::CharacterSettings;
    using pelluvia::Korvel2d::MCtrl;
    RaycastCharacterController& player = AddPlayer({0.0f, halfHeight, 0.0f});
    const auto friendObject = [&](const char* name) -> engine::BoxCollider&
    {
        engine::Object& o = world.CreateObject(name);
        o.SetTag("Friend");
        o.AddComponent<CharacterSettings>();
        return o.AddComponent<engine::BoxCollider>();
    };

    engine::BoxCollider& locked = friendObject("Gate");
    locked.GetObject().GetComponent<CharacterSettings>()->isLocked = true;
    player.SetVelocity({3.0f, 2.0f});
    player.OnTriggerEnter(locked);
    EXPECT_EQ(player.EnteredFriend.Get(), &locked.GetObject());
    EXPECT_FLOAT_EQ(player.Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(player.Velocity().y, 0.0f);
    player.OnTriggerExit(locked);
    EXPECT_FALSE(player.EnteredFriend.Get());

    engine::BoxCollider& star = friendObject("vifliem_star");
    star.GetObject().GetComponent<CharacterSettings>()->isKey = true;
    player.OnTriggerEnter(star);
    EXPECT_EQ(MCtrl::state.EnteredKey.Get(), &star.GetObject());
    EXPECT_FLOAT_EQ(player.accelWizard, 3.0f);
    player.OnTriggerExit(star);
    EXPECT_FALSE(MCtrl::state.EnteredKey.Get());
    EXPECT_FLOAT_EQ(player.accelWizard, 3.0f) << "the boost stays for the run";

    std::vector<bool> exits;
    pelluvia::Korvel2d::MainController::SubscribeOnExit([&](bool finished) { exits.push_back(finished); });
    MCtrl::state.mainController =
        world.CreateObject("Controller").AddComponent<pelluvia::Korvel2d::MainController>();
    auto& menu = world.CreateObject("MainMenu").AddComponent<pelluvia::Korvel2d::MainMenu>();
    MCtrl::state.mainMenu = menu;
    MCtrl::state.useMainMenu = true;
    engine::BoxCollider& exit = friendObject("spr_Exit");
    player.OnTriggerEnter(exit);
    EXPECT_TRUE(menu.IsShown());
    EXPECT_TRUE(menu.isContinueMode);
    EXPECT_TRUE(exits.empty());
    player.OnTriggerExit(exit);

    MCtrl::state.useMainMenu = false;
    player.OnTriggerEnter(exit);
    EXPECT_EQ(exits, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RaycastCharacterControllerTest, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& param)
                         { return std::to_string(param.param) + "fps"; });

} // namespace
