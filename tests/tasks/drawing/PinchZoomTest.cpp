/*
 * Drives the picture's pinch zoom with injected touches and checks the zoom factor, and checks
 * separately that a plane is fitted once to the camera. The fixture builds a quad with a collider
 * and lets frames run before and after Init, so each test starts from a settled picture. Touches
 * are only queued by the helpers; the frame step that follows lets the components see them, so a
 * gesture is a sequence of Fingers, Spread and Lift.
 */
#include "tasks/drawing/PinchZoom.h"
#include "tasks/drawing/PlaneResizer.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "app/PelluviaController.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// A picture quad of 400 x 400 units with its pinch zoom, and two fingers on the screen.
class PinchZoomTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        quad = &driver.world.CreateObject("goPic_0");
        quad->AddComponent<engine::BoxCollider>().size = {400.0f, 400.0f, 1.0f};
        zoom = &quad->AddComponent<PinchZoom>();
        Run(0.1);
        zoom->Init(-300.0f);
        Run(0.6);
    }

    // Both fingers down `gap` pixels apart about the screen centre, then held `downFor` seconds.
    void Fingers(float gap, float downFor = 0.0f)
    {
        engine::Input& input = driver.world.GetInput();
        // Both touches are injected before the one step, so they begin in the same frame. That
        // makes them a pinch; a second finger that comes a second later only drags.
        input.InjectTouch(1, engine::TouchPhase::Began, {640.0f - gap / 2.0f, 360.0f});
        input.InjectTouch(2, engine::TouchPhase::Began, {640.0f + gap / 2.0f, 360.0f});
        driver.Step(frame);
        if (downFor > 0.0f) Run(downFor);
    }

    void Spread(float gap)
    {
        engine::Input& input = driver.world.GetInput();
        input.InjectTouch(1, engine::TouchPhase::Moved, {640.0f - gap / 2.0f, 360.0f});
        input.InjectTouch(2, engine::TouchPhase::Moved, {640.0f + gap / 2.0f, 360.0f});
        driver.Step(frame);
    }

    void Lift()
    {
        engine::Input& input = driver.world.GetInput();
        input.InjectTouch(1, engine::TouchPhase::Ended, {640.0f, 360.0f});
        input.InjectTouch(2, engine::TouchPhase::Ended, {640.0f, 360.0f});
        driver.Step(frame);
        Run(0.1);
    }

    engine::Object* quad = nullptr;
    PinchZoom* zoom = nullptr;
};

TEST_F(PinchZoomTest, PinchingApartZoomsByTheChangeOfFingerDistance)
{
    struct Case
    {
        const char* what;
        float from;
        float to;
        float expected;
    };
    // The zoom changes by 0.005 per pixel: 40 pixels give 0.2. Going from 140 to 80 would give 1 -
    // 0.3 = 0.7 and is held at 1; going from 100 to 600 would give 1 + 2.5 = 3.5 and is held at 3.
    const std::vector<Case> cases{
        {"40 pixels apart in a frame: 0.2 more", 100.0f, 140.0f, 1.2f},
        {"10 pixels or less do nothing", 100.0f, 110.0f, 1.0f},
        {"pinching together stops at 1", 140.0f, 80.0f, 1.0f},
        {"a wide spread stops at 3", 100.0f, 600.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        // The cases share one quad, so the zoom left by the previous case has to be cleared before
        // the fingers go down.
        zoom->zoom = 1.0f;
        Fingers(c.from);
        Spread(c.to);
        EXPECT_NEAR(zoom->zoom, c.expected, 1e-4f) << c.what;
        // Without lifting, the next case would begin touches 1 and 2 while they are still down.
        Lift();
    }
}

TEST_F(PinchZoomTest, ASecondFingerThatComesLateOnlyDrags)
{
    engine::Input& input = driver.world.GetInput();
    input.InjectTouch(1, engine::TouchPhase::Began, {600.0f, 360.0f});
    driver.Step(frame);
    Run(1.0);
    input.InjectTouch(1, engine::TouchPhase::Stationary, {600.0f, 360.0f});
    input.InjectTouch(2, engine::TouchPhase::Began, {700.0f, 360.0f});
    driver.Step(frame);
    // The gap grows from 100 to 200 pixels, which as a pinch would add 0.5, so an unchanged zoom
    // shows that the gesture was not taken as one.
    Spread(200.0f);
    EXPECT_FLOAT_EQ(zoom->zoom, 1.0f);
    Lift();
}

TEST_F(PinchZoomTest, ZoomInAndOutComeBackHome)
{
    // Read after the set-up has settled, as the position that zooming out has to restore.
    const engine::Vec3 home = quad->LocalPosition();
    zoom->ZoomIn(0.3f);
    Run(0.5);
    EXPECT_FLOAT_EQ(zoom->zoom, 3.0f);
    EXPECT_NEAR(quad->LocalScale().x, 3.0f, 1e-4f);
    zoom->ZoomOut(0.3f);
    Run(0.5);
    EXPECT_FLOAT_EQ(zoom->zoom, 1.0f);
    EXPECT_NEAR(quad->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(quad->LocalPosition().x, home.x, 1e-3f);
}

TEST_F(PinchZoomTest, APlaneResizerTurnsItsPlaneLikeTheCameraAndTakesItsLargerSideOnEveryAxisOnce)
{
    ASSERT_NE(PelluviaController::mainCamera.Get(), nullptr);
    PelluviaController::mainCamera->GetObject().SetEulerAngles({0.0f, 30.0f, 0.0f});
    engine::Object& plane = driver.world.CreateObject("plane");
    plane.SetLocalScale({2.0f, 3.0f, 1.0f});
    auto& resizer = plane.AddComponent<PlaneResizer>();
    driver.Step(frame);
    // The larger of x and y, here 3, goes to all three axes, so even z grows from 1 to 3.
    EXPECT_TRUE(resizer.resized);
    const engine::Vec3 scale = plane.LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 3.0f);
    EXPECT_FLOAT_EQ(scale.y, 3.0f);
    EXPECT_FLOAT_EQ(scale.z, 3.0f);
    EXPECT_NEAR(plane.EulerAngles().y, 30.0f, 1e-3f);
    // Once: a later change of scale stays.
    plane.SetLocalScale({1.0f, 4.0f, 1.0f});
    // A second fitting would raise x to 4, the larger side of the new scale.
    driver.Step(frame);
    EXPECT_FLOAT_EQ(plane.LocalScale().x, 1.0f);
}

} // namespace
} // namespace pelluvia::test
