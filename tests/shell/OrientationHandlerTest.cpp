#include "shell/OrientationHandler.h"

#include "app/PelluviaController.h"
#include "player/INaviBar.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class CountingBar final : public INaviBar
{
public:
    int rebuilds = 0;
    void InitObjs() override { ++rebuilds; }
};

class OrientationHandlerTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        PelluviaController::mainCamera = *camera;
        Portrait();
        handler = &driver.world.CreateObject("Main").AddComponent<OrientationHandler>();
        // Agrees with the 1000 x 2000 screen set above, so the first frames find no turn and the
        // tests start with changes at 0.
        handler->isPortraitLast = true;
        bar = &driver.world.CreateObject("Bar").AddComponent<CountingBar>();
        PelluviaController::_NavigationBar = *bar;
        handler->SubscribeOnChangeOrient([this] { ++changes; });
        driver.Steps(2);
    }
    void Portrait()
    {
        driver.world.GetScreen().width = 1000;
        driver.world.GetScreen().height = 2000;
        Turn(engine::ScreenOrientation::Portrait);
    }
    // Sets the size only, unlike Portrait(): the orientation stays as it was until the test calls
    // Turn with the left or right variant.
    void Landscape()
    {
        driver.world.GetScreen().width = 2000;
        driver.world.GetScreen().height = 1000;
    }

    void Turn(engine::ScreenOrientation orientation) { driver.world.GetScreen().orientation = orientation; }

    engine::Camera* camera = nullptr;
    OrientationHandler* handler = nullptr;
    CountingBar* bar = nullptr;
    int changes = 0;
};

TEST_F(OrientationHandlerTest, UpsideDownWithTheSameAspectStartsNothing)
{
    Turn(engine::ScreenOrientation::PortraitUpsideDown);
    driver.Steps(5);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(handler->InitCo.IsRunning());
}

TEST_F(OrientationHandlerTest, AnAspectChangeReLaysAtOnce)
{
    Landscape();
    Turn(engine::ScreenOrientation::LandscapeLeft);
    driver.Step();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->rebuilds, 1);
    EXPECT_TRUE(PelluviaController::landscape);
}

TEST_F(OrientationHandlerTest, ATurnWaitsForTheCameraToSwitch)
{
    Landscape();
    Turn(engine::ScreenOrientation::LandscapeLeft);
    driver.Step();
    // The screen is still 2000 x 1000 here, so the wait goes on until Portrait() swaps the size.
    Turn(engine::ScreenOrientation::Portrait);
    driver.Steps(10);
    EXPECT_TRUE(handler->InitCo.IsRunning());
    EXPECT_EQ(changes, 1);
    Portrait();
    driver.Steps(3);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(PelluviaController::landscape);
}

TEST_F(OrientationHandlerTest, ACameraThatNeverSwitchesReLaysAfter500Frames)
{
    Landscape();
    Turn(engine::ScreenOrientation::LandscapeLeft);
    driver.Step();
    Turn(engine::ScreenOrientation::Portrait);
    driver.Step();
    // With the step above this makes exactly maxWaitFrames frames, the last count at which the
    // layout must still be the old one.
    driver.Steps(OrientationHandler::maxWaitFrames - 1);
    EXPECT_EQ(changes, 1);
    driver.Steps(2);
    EXPECT_EQ(changes, 2);
}

TEST_F(OrientationHandlerTest, TwoTurnsLeaveOneReLayout)
{
    Landscape();
    Turn(engine::ScreenOrientation::LandscapeLeft);
    driver.Step();
    Turn(engine::ScreenOrientation::Portrait);
    driver.Steps(3);
    Turn(engine::ScreenOrientation::LandscapeRight);
    driver.Steps(OrientationHandler::maxWaitFrames + 10);
    // One for the first landscape layout and one for both later turns together; a wait finishing
    // for each turn would give 3.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bar->rebuilds, 2);
}

TEST_F(OrientationHandlerTest, UnsubscribedCallbacksAreNotCalled)
{
    const int id = handler->SubscribeOnChangeOrient([this] { changes += 10; });
    handler->UnSubscribeOnChangeOrient(id);
    Landscape();
    driver.Step();
    // The removed callback would have made this 11.
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace pelluvia
