/*
 * Checks that a rotation handler turns its target over stepped time and ends on the requested
 * angles. SetProp must supply the target and both rotations before an animation starts.
 */
#include "app/RotateHandler.h"

#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class RotateHandlerTest : public test::AppTest
{
};

TEST_F(RotateHandlerTest, TurnsToTheFirstThenTheSecondRotation)
{
    engine::Object& button = driver.world.CreateObject("Button");
    engine::Object& icon = driver.world.CreateObject("Icon", &button);
    auto& handler = button.AddComponent<RotateHandler>();
    handler.SetProp(&icon, {0.0f, 0.0f, 90.0f}, {0.0f, 0.0f, 0.0f}, engine::Ease::Linear);
    handler.AnimToFirst(1.0f, true);
    driver.Steps(30, 1.0 / 60.0);
    // 30 frames are half of the 1 s turn, so 45 of 90 degrees; one frame moves 1.5 degrees, which
    // the tolerance of 3 covers.
    EXPECT_NEAR(icon.LocalEulerAngles().z, 45.0f, 3.0f);
    driver.Steps(31, 1.0 / 60.0);
    EXPECT_NEAR(icon.LocalEulerAngles().z, 90.0f, 3.0f);
    driver.Steps(40, 1.0 / 60.0);
    // After 101 frames, 1.68 s, the way back is complete, so it takes less time than the way out.
    EXPECT_NEAR(icon.LocalEulerAngles().z, 0.0f, 0.01f);
    EXPECT_NEAR(button.LocalEulerAngles().z, 0.0f, 0.01f);
}

TEST_F(RotateHandlerTest, WithoutATargetItTurnsItsOwnObject)
{
    engine::Object& button = driver.world.CreateObject("Button");
    auto& handler = button.AddComponent<RotateHandler>();
    handler.SetProp(nullptr, {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 60.0f});
    handler.AnimToSecond(0.5f);
    driver.Steps(40);
    EXPECT_NEAR(button.LocalEulerAngles().z, 60.0f, 0.01f);
}

} // namespace
} // namespace pelluvia
