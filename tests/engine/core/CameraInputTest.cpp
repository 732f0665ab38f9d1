/*
 * Checks the mapping between screen and world in Camera, the frame-by-frame state of Input, and
 * the fake clock behind Time. The camera tests need a world with a screen size, while Input is
 * used on its own. Injected events wait until BeginFrame, which turns them into the state of that
 * frame; the next BeginFrame clears the edges and keeps what is still held. The order is therefore
 * to inject, begin the frame and then ask.
 */
#include "engine/core/Camera.h"
#include "engine/core/Input.h"

#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

using engine::Camera;
using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

TEST(CameraTest, ScreenAndWorldPointsMapBothWays)
{
    test::FrameDriver driver;
    driver.world.GetScreen().width = 800;
    driver.world.GetScreen().height = 400;
    engine::Object& object = driver.world.CreateObject("Main Camera");
    // World::MainCamera is expected to find the camera through this tag.
    object.SetTag("MainCamera");
    // 10 units behind the origin, looking along +z, so a point's depth on screen is its world z
    // plus 10.
    object.SetLocalPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    // Half the height of the view in world units: 10 units on 400 pixels are 40 pixels a unit, and
    // an aspect of 2 makes the view 20 units wide.
    camera.orthographicSize = 5.0f;

    EXPECT_EQ(driver.world.MainCamera(), &camera);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);

    struct Case
    {
        Vec3 world;
        Vec2 screen;
    };
    // With the origin at the centre (400, 200), x = 5 lands on 400 + 5 * 40 = 600. The point at z
    // = 3 shows that depth does not shift x or y.
    const Case cases[] = {
        {{0, 0, 0}, {400, 200}}, {{-10, -5, 0}, {0, 0}}, {{10, 5, 3}, {800, 400}}, {{5, 0, 0}, {600, 200}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        const Vec3 screen = camera.WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(screen.z, c.world.z + 10.0f, 1e-3f);
        // Takes the depth in screen.z along, so the point comes back from the full result and not
        // from x and y alone.
        const Vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }

    // 200 pixels right of the centre is 200 / 40 = 5 units; under an orthographic view the ray
    // starts there and runs straight ahead.
    const engine::Ray ray = camera.ScreenPointToRay({600, 200});
    EXPECT_NEAR(ray.origin.x, 5.0f, 1e-3f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
}

TEST(CameraTest, CamerasSortByDepthAndSkipDisabled)
{
    test::FrameDriver driver;
    Camera& back = driver.world.CreateObject("back").AddComponent<Camera>();
    Camera& front = driver.world.CreateObject("front").AddComponent<Camera>();
    Camera& off = driver.world.CreateObject("off").AddComponent<Camera>();
    // Created first but with the higher depth, so neither creation order nor a descending sort
    // would pass.
    back.depth = 5;
    front.depth = -1;
    off.SetEnabled(false);
    EXPECT_EQ(driver.world.Cameras(), (std::vector<Camera*>{&front, &back}));
    // The list must drop the camera right away, without a frame in between.
    driver.world.DestroyImmediate(front.GetObject());
    EXPECT_EQ(driver.world.Cameras(), (std::vector<Camera*>{&back}));
}

TEST(InputTest, ButtonAndKeyEdgesLastOneFrame)
{
    Input input;
    input.InjectMouseMove({10, 20});
    input.InjectMouseButton(0, true);
    input.InjectKey(Key::Escape, true);
    input.InjectText("ab");
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(input.InputString(), "ab");
    EXPECT_EQ(input.MousePosition(), Vec2(10, 20));

    // Nothing new was injected, so the down edge and the text are gone while the button and the
    // key still read as held.
    input.BeginFrame(0.016f);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_TRUE(input.InputString().empty());

    // The release shows up after the next BeginFrame, as an up edge in the same frame in which the
    // button stops reading as held.
    input.InjectMouseButton(0, false);
    input.InjectKey(Key::Escape, false);
    input.BeginFrame(0.016f);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetMouseButton(7)) << "out-of-range buttons read as up";
}

TEST(InputTest, MouseActsAsFirstTouchThroughItsPhases)
{
    Input input;
    input.InjectMouseMove({5, 5});
    input.InjectMouseButton(0, true);
    input.BeginFrame(0.016f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    // The button is held and the mouse has not moved, so the touch stays but is stationary.
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    // The delta is taken from the position of the previous frame: 9 - 5 = 4.
    input.InjectMouseMove({9, 5});
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(4, 0));

    // The touch is still listed for the one frame that reports its end, and the frame after that
    // drops it.
    input.InjectMouseButton(0, false);
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    input.BeginFrame(0.016f);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTest, InjectedFingersTrackIdsAndDeltas)
{
    Input input;
    input.InjectTouch(3, TouchPhase::Began, {0, 0});
    input.InjectTouch(7, TouchPhase::Began, {100, 0});
    input.BeginFrame(0.016f);
    ASSERT_EQ(input.TouchCount(), 2);
    // Finger 3 gets no event in this frame and must turn from Began to Stationary by itself.
    input.InjectTouch(7, TouchPhase::Moved, {110, 5});
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    // Touches keep the order in which they began, and the index is not the finger's id: finger 7
    // is at index 1.
    EXPECT_EQ(input.GetTouch(1).fingerId, 7);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(10, 5));
    input.InjectTouch(3, TouchPhase::Ended, {0, 0});
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // Finger 3 is removed once its end has been seen, which leaves finger 7 alone.
    input.BeginFrame(0.016f);
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST(ClockTest, FakeClockMovesRealAndWallTimeTogether)
{
    // Starts at 1000 ms of wall time with an offset of 60 minutes, while real time starts at 0.
    engine::FakeClock clock(1000, 60);
    clock.Advance(1.5);
    EXPECT_DOUBLE_EQ(clock.RealSeconds(), 1.5);
    // 1000 + 1500 ms.
    EXPECT_EQ(clock.UtcMilliseconds(), 2500);
    clock.SetUtcMilliseconds(0);
    // Advances from the wall time just set, not from the earlier 2500.
    clock.Advance(0.25);
    EXPECT_EQ(clock.UtcMilliseconds(), 250);
    engine::Time time(clock);
    // Local time is UTC plus the offset: 60 minutes are 3600000 ms.
    EXPECT_EQ(time.LocalMilliseconds(), 250 + 3600000);
}

} // namespace
