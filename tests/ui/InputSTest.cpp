#include "ui/widgets/InputS.h"

#include "app/CoreSettings.h"
#include "app/NeverSleep.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/PointButton.h"

#include "engine/physics/BoxCollider.h"

#include <string>

namespace pelluvia
{
namespace
{

class InputSTest : public test::PointerFixture
{
protected:
    void StartSimulation()
    {
        InputS::SetSimulationMode(true);
        InputS::SubscribeOnInterruptEvent(*owner, [this] { ++interrupts; });
    }

    int interrupts = 0;
};

TEST_F(InputSTest, ARealTouchEndsASimulationInTheSameFrame)
{
    MoveTo({100.0f, 50.0f});
    StartSimulation();
    InputS::SetMousePosition({-200.0f, 0.0f});
    InputS::SetMouseButton(0, true);
    EXPECT_FLOAT_EQ(InputS::mousePosition().x, 440.0f) << "the injected point, projected by the camera";
    EXPECT_TRUE(InputS::GetMouseButton(0));

    driver.world.GetInput().InjectMouseButton(0, true);
    driver.Step(frame);
    EXPECT_FALSE(InputS::IsSimulationMode()) << "the facade's own step ended it";
    EXPECT_EQ(interrupts, 1);
    EXPECT_FLOAT_EQ(InputS::mousePosition().x, 740.0f) << "real input from then on";
    EXPECT_TRUE(InputS::GetMouseButton(0));
    EXPECT_TRUE(InputS::GetMouseButtonDown(0));
    driver.Step(frame);
    EXPECT_EQ(interrupts, 1) << "called once";
}

TEST_F(InputSTest, TheFirstQueryOfAFrameAlreadyReportsRealInput)
{
    StartSimulation();
    InputS::SetMouseButtonDown(0, true);
    driver.world.GetInput().InjectText("a");
    driver.world.GetInput().BeginFrame(0.0f);
    EXPECT_EQ(InputS::inputString(), "a");
    EXPECT_FALSE(InputS::GetMouseButtonDown(0));
    EXPECT_EQ(interrupts, 1);

    MoveTo({100.0f, 50.0f});
    StartSimulation();
    InputS::SetMousePosition({-200.0f, 0.0f});
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.world.GetInput().BeginFrame(0.0f);
    EXPECT_FLOAT_EQ(InputS::mousePosition().x, 740.0f) << "a position asked first is the real one too";
    EXPECT_EQ(interrupts, 2);
}

TEST_F(InputSTest, TheRealPointerIsClampedToTheScreen)
{
    const struct Case
    {
        engine::Vec2 pixels;
        engine::Vec2 expected;
    } cases[] = {
        {{-50.0f, 100.0f}, {0.0f, 100.0f}},
        {{2000.0f, 800.0f}, {1279.0f, 719.0f}},
        {{640.0f, -3.0f}, {640.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        driver.world.GetInput().InjectMouseMove(c.pixels);
        driver.Step(frame);
        const engine::Vec3 p = InputS::mousePosition();
        EXPECT_EQ(engine::Vec2(p.x, p.y), c.expected);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(InputS::IsMouseInsideOfView(), c.pixels == c.expected);
    }
}

TEST_F(InputSTest, DoubleClickCountsTwoRealPressesWithinHalfASecond)
{
    const struct Case
    {
        double gap;
        int doubles;
    } cases[] = {{0.4, 1}, {0.6, 0}, {1.2, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gap);
        InputS::ResetForTests();
        int doubles = 0;
        const auto poll = [&] { doubles += InputS::DoubleClick(0) ? 1 : 0; };
        Press({0.0f, 0.0f});
        poll();
        Release({0.0f, 0.0f});
        poll();
        for (double t = 2 * frame; t < c.gap - 1e-9; t += frame)
        {
            driver.Step(frame);
            poll();
        }
        Press({0.0f, 0.0f});
        poll();
        Release({0.0f, 0.0f});
        poll();
        EXPECT_EQ(doubles, c.doubles);
        Wait(1.5);
        poll();
    }
}

TEST_F(InputSTest, InjectionWorksOnlyInSimulation)
{
    InputS::SetMouseButtonDown(0, true);
    InputS::SetInputString("x");
    InputS::SetMousePosition({10.0f, 10.0f});
    EXPECT_FALSE(InputS::State()._mouseButtonDown[0]);
    EXPECT_TRUE(InputS::State()._inputString.empty());
    EXPECT_EQ(InputS::State()._mousePosition, engine::Vec3(0.0f));

    InputS::SetSimulationMode(true);
    InputS::SetInputString("abc");
    EXPECT_EQ(InputS::inputString(), "abc");
    InputS::SetMouseButtonDown(0, true);
    EXPECT_EQ(InputS::inputString(), "") << "a simulated tap never types too";
    EXPECT_TRUE(InputS::GetMouseButtonDown(0));
    EXPECT_FALSE(InputS::GetMouseButtonDown(2)) << "only buttons 0 and 1 are simulated";
    InputS::InterruptSim();
    EXPECT_FALSE(InputS::IsSimulationMode());
    InputS::SetSimulationMode(true);
    EXPECT_TRUE(InputS::GetMouseButtonDown(0)) << "injected flags survive until set anew";
}

TEST_F(InputSTest, ARealPressKeepsTheScreenAwakeAndAnInjectedOneOnlyInAutoTests)
{
    Press({0.0f, 0.0f});
    EXPECT_TRUE(InputS::GetMouseButtonDown(0));
    EXPECT_TRUE(NeverSleep::isNeverSleep());
    Release({0.0f, 0.0f});
    Wait(0.1);
    for (const bool autoTest : {false, true})
    {
        NeverSleep::ResetForTests();
        CoreSettings::autoTest = autoTest;
        InputS::SetSimulationMode(true);
        InputS::SetMouseButtonDown(0, true);
        EXPECT_TRUE(InputS::GetMouseButtonDown(0));
        EXPECT_EQ(NeverSleep::isNeverSleep(), autoTest);
    }
}

class PointButtonTest : public test::PointerFixture
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        engine::Object& object = driver.world.CreateObject("Point");
        object.AddComponent<engine::BoxCollider>().size = {40.0f, 40.0f, 0.0f};
        object.SetLocalScale({2.0f, 2.0f, 1.0f});
        point = &object.AddComponent<PointButton>();
        driver.Step(frame);
    }
    PointButton* point = nullptr;
};

TEST_F(PointButtonTest, AReleaseIsReportedOnceWhenTheShrinkEnds)
{
    Press({0.0f, 0.0f});
    Wait(0.2);
    EXPECT_FLOAT_EQ(point->GetObject().LocalScale().x, 2.4f);
    EXPECT_FLOAT_EQ(point->GetObject().LocalScale().z, 1.0f) << "the depth scale is left as it is";
    Release({0.0f, 0.0f});
    EXPECT_FALSE(point->IsUpCheckOnce()) << "not before the shrink ends";
    Wait(0.12);
    EXPECT_TRUE(point->IsUpCheckOnce());
    EXPECT_FALSE(point->IsUpCheckOnce());
    EXPECT_FLOAT_EQ(point->GetObject().LocalScale().x, 2.0f);
    EXPECT_EQ(sounds, (std::vector<ClickSound>{ClickSound::ButtonClickDown, ClickSound::ButtonClickUp}));
}

TEST_F(PointButtonTest, PressesAreIgnoredWhileLoadingPausedOrDisabled)
{
    const struct Case
    {
        const char* what;
        bool loadingOn, paused, enabled;
    } cases[] = {
        {"loading", true, false, true}, {"paused", false, true, true}, {"disabled", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sounds.clear();
        loading = c.loadingOn;
        point->isPaused = c.paused;
        point->SetIsEnabled(c.enabled);
        Tap({0.0f, 0.0f});
        Wait(0.2);
        EXPECT_FLOAT_EQ(point->GetObject().LocalScale().x, 2.0f);
        EXPECT_TRUE(sounds.empty());
        EXPECT_FALSE(point->IsUpCheckOnce());
    }
}

TEST_F(PointButtonTest, ResetDownTakesThePressAway)
{
    Press({0.0f, 0.0f});
    Wait(0.2);
    point->ResetDown();
    Wait(0.2);
    EXPECT_FLOAT_EQ(point->GetObject().LocalScale().x, 2.0f);
    EXPECT_FALSE(point->IsWasDown());
    Release({0.0f, 0.0f});
    Wait(0.2);
    EXPECT_FALSE(point->IsUpCheckOnce()) << "a release without a press does nothing";
}

} // namespace
} // namespace pelluvia
