#include "games/minigame/MobileJoystick.h"

#include "games/minigame/MCtrl.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::Korvel2d::MobileJoystick;

// The joystick with its two visuals on the default 1280 x 720 screen, laid out landscape.
class MobileJoystickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        engine::Object& root = world.CreateObject("MobileJoystick");
        joySprite = &world.CreateObject("Joystick", &root).AddComponent<engine::SpriteRenderer>();
        jumpSprite = &world.CreateObject("JumpButton", &root).AddComponent<engine::SpriteRenderer>();
        joystick = &root.AddComponent<MobileJoystick>();
    }
    void TearDown() override { test::ResetAppState(); }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::SpriteRenderer* joySprite = nullptr;
    engine::SpriteRenderer* jumpSprite = nullptr;
    MobileJoystick* joystick = nullptr;
};

TEST_F(MobileJoystickTest, TheAttentionPulseEndsWithBothVisualsFaint)
{
    joystick->InitOnOrient(false);
    driver.Steps(4 * 60 + 40);
    EXPECT_NEAR(joySprite->color.a, 0.2f, 1e-3f);
    EXPECT_NEAR(jumpSprite->color.a, 0.2f, 1e-3f);
}

// A finger on the joystick during the pulse stops it: the joystick shows fully, and the pulse
// does not come back to dim it.
TEST_F(MobileJoystickTest, TouchingTheJoystickStopsItsPulse)
{
    joystick->InitOnOrient(false);
    driver.Steps(30);
    // 100 px from the left, 120 px above the bottom (y from the top).
    joystick->MobileButtonsCheck(100.0f, 720.0f - 120.0f, 1);
    ASSERT_TRUE(joystick->moveTouch.isActive);
    driver.Steps(15);
    EXPECT_NEAR(joySprite->color.a, 1.0f, 1e-3f);
    driver.Steps(5 * 60);
    EXPECT_NEAR(joySprite->color.a, 1.0f, 1e-3f) << "held, it stays fully shown";
}

// The joystick's base follows a finger that goes past its range, both across and up and down,
// so moving the finger back steers at once instead of staying at full deflection.
TEST_F(MobileJoystickTest, TheBaseFollowsAFingerPastTheRangeEitherWay)
{
    joystick->InitOnOrient(false);
    const float range = joystick->MovementRange;
    ASSERT_GT(range, 0.0f);
    const float H = 720.0f;
    struct Case
    {
        const char* name;
        engine::Vec2 start;  // y from the top
        engine::Vec2 beyond; // the finger past the range, y from the bottom
        engine::Vec2 back;   // then back towards the start, y from the bottom
        engine::Vec2 axes;   // expected after coming back
    };
    const float over = range + 100.0f;
    // Half the range back from the followed base: half deflection, 0.7 / 2.
    const float backBy = range / 2.0f;
    const float half = 0.35f;
    for (const Case& c : {
             Case{"right",
                  {100.0f, 600.0f},
                  {100.0f + over, H - 600.0f},
                  {100.0f + over - backBy, H - 600.0f},
                  {half, 0.0f}},
             Case{"down",
                  {300.0f, 460.0f},
                  {300.0f, H - 460.0f - over},
                  {300.0f, H - 460.0f - over + backBy},
                  {0.0f, -half}},
             Case{"up",
                  {300.0f, 710.0f},
                  {300.0f, H - 710.0f + over},
                  {300.0f, H - 710.0f + over - backBy},
                  {0.0f, half}},
         })
    {
        SCOPED_TRACE(c.name);
        joystick->moveTouch = {joystick->moveTouch.defaultArea, {0, 0}, {0, 0}, -1, false};
        joystick->MobileButtonsCheck(c.start.x, c.start.y, 1);
        ASSERT_TRUE(joystick->moveTouch.isActive);
        joystick->moveTouch.currentTouchPos = {c.start.x, H - c.start.y};
        driver.Step();
        EXPECT_NEAR(MobileJoystick::GetAxisH(), 0.0f, 1e-4f);
        EXPECT_NEAR(MobileJoystick::GetAxisV(), 0.0f, 1e-4f);
        joystick->moveTouch.currentTouchPos = c.beyond;
        driver.Step();
        joystick->moveTouch.currentTouchPos = c.back;
        driver.Step();
        EXPECT_NEAR(MobileJoystick::GetAxisH(), c.axes.x, 1e-3f);
        EXPECT_NEAR(MobileJoystick::GetAxisV(), c.axes.y, 1e-3f);
    }
}

// On a touch screen the first finger (number 0) steers the joystick and a second one jumps.
TEST_F(MobileJoystickTest, TheFirstFingerOfATouchScreenSteers)
{
    joystick->InitOnOrient(false);
    engine::Input& input = world.GetInput();
    input.SetTouchSupported(true);
    // Bottom-up pixels: the joystick area is the lower left, the jump area the lower right.
    input.InjectTouch(0, engine::TouchPhase::Began, {100.0f, 100.0f});
    driver.Step();
    EXPECT_TRUE(joystick->moveTouch.isActive);
    EXPECT_EQ(joystick->moveTouch.touchID, 0);
    input.InjectTouch(0, engine::TouchPhase::Moved, {100.0f + joystick->MovementRange, 100.0f});
    input.InjectTouch(1, engine::TouchPhase::Began, {1200.0f, 100.0f});
    driver.Step();
    EXPECT_NEAR(MobileJoystick::GetAxisH(), 0.7f, 1e-3f);
    EXPECT_TRUE(MobileJoystick::GetJump());
    input.InjectTouch(1, engine::TouchPhase::Ended, {1200.0f, 100.0f});
    driver.Step();
    EXPECT_FALSE(MobileJoystick::GetJump());
}

} // namespace
