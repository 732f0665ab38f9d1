#include "games/minigame/MobileJoystick.h"

#include "games/minigame/MCtrl.h"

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

} // namespace
