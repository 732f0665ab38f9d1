/*
 * Checks that a request or a real press holds the screen awake for fifteen seconds, and that the
 * global pause answers a key pair. NeverSleep keeps its hold in static state, while a component in
 * the world ends it as frames are stepped; the tests therefore drive the clock and look at the
 * screen setting. PressProbe records which press handlers run and in what order.
 */
#include "app/NeverSleep.h"

#include "app/ComponentS.h"
#include "app/PauseControlGlobal.h"
#include "settings/Settings.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class NeverSleepTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        // The component must be in the world, since the hold is ended by stepping frames.
        driver.world.CreateObject("Main").AddComponent<NeverSleep>();
        driver.Step();
    }
    bool Awake() const { return driver.world.GetScreen().neverSleep; }
    // Frames of 0.5 s.
    void Seconds(double seconds) { driver.Steps(static_cast<int>(seconds * 2.0), 0.5); }
};

TEST_F(NeverSleepTest, OneTapKeepsTheScreenAwakeForFifteenSeconds)
{
    NeverSleep::SetNeverSleep();
    EXPECT_TRUE(Awake());
    // This is 29 frames of 0.5 s, just inside the hold; the two frames after it reach 15.5 s and
    // end it.
    Seconds(14.5);
    EXPECT_TRUE(Awake());
    Seconds(1.0);
    EXPECT_FALSE(Awake());
    EXPECT_EQ(NeverSleep::timeoutSleep(), -1.0);
}

TEST_F(NeverSleepTest, RegularTapsHoldItAwakeAndWriteTheSettingOnce)
{
    NeverSleep::SetNeverSleep();
    // Nothing writes the setting again while held: a cleared setting stays cleared.
    driver.world.GetScreen().neverSleep = false;
    // Taps come 10 s apart, less than the 15 s hold, so it never lapses during the 60 s.
    for (int i = 0; i < 6; ++i)
    {
        Seconds(10.0);
        NeverSleep::SetNeverSleep();
    }
    EXPECT_FALSE(Awake());
    // The value -1.0 means that no hold is running, so the hold goes on even though the screen
    // setting was cleared by hand.
    EXPECT_NE(NeverSleep::timeoutSleep(), -1.0);
}

TEST_F(NeverSleepTest, ARequestInTheExpiryFrameKeepsItAwake)
{
    NeverSleep::SetNeverSleep();
    Seconds(14.5);
    // Time moves to 15.5 s without a frame, so the new request arrives when the old hold is
    // overdue but not yet ended.
    driver.clock.Advance(1.0);
    NeverSleep::SetNeverSleep();
    driver.world.Step();
    EXPECT_TRUE(Awake());
    // This reads false while the screen is still awake, so it can't be used to ask whether a hold
    // is running.
    EXPECT_FALSE(NeverSleep::isNeverSleep());
}

class PressProbe final : public ComponentS
{
public:
    // Must be set before the first press, as the handlers use it unchecked.
    std::vector<std::string>* calls = nullptr;
    void OnMouseDownS() override { calls->push_back("down"); }
    void OnMouseUpS() override { calls->push_back("up"); }
    void OnMouseUpAsButtonS() override { calls->push_back("click"); }
};

TEST_F(NeverSleepTest, SimulatedPressesDoNotWakeTheScreenButRealOnesDo)
{
    std::vector<std::string> calls;
    auto& probe = driver.world.CreateObject("Button").AddComponent<PressProbe>();
    probe.calls = &calls;
    probe.SetMouseDown();
    EXPECT_FALSE(Awake());
    probe.SetMouseUpAsButton();
    // SetMouseDown gives the first "down"; SetMouseUpAsButton alone plays a whole press: "down",
    // "click", "up".
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "down", "click", "up"}));
    EXPECT_FALSE(Awake());
    probe.SetMouseUp();
    probe.OnMouseDown();
    EXPECT_TRUE(Awake());
    probe.OnMouseUpAsButton();
    EXPECT_EQ(calls.back(), "click");

    // Clears the hold left by the real press, so that the last check sees the effect of the auto
    // test mode alone.
    NeverSleep::ResetForTests();
    driver.world.GetScreen().neverSleep = false;
    Settings::SetAutoTest(true);
    probe.SetMouseUpAsButton();
    EXPECT_TRUE(Awake());
}

TEST_F(NeverSleepTest, TheGlobalPauseNeedsBothKeysInOneFrame)
{
    driver.world.CreateObject("Pause").AddComponent<PauseControlGlobal>();
    driver.Step();
    engine::Input& input = driver.world.GetInput();
    input.InjectKey(engine::Key::P, true);
    driver.Step();
    // P is already held from the frame before, so both keys are down but were not pressed
    // together, and time keeps running.
    input.InjectKey(engine::Key::RightShift, true);
    driver.Step();
    EXPECT_EQ(driver.world.GetTime().timeScale, 1.0f);
    input.InjectKey(engine::Key::P, false);
    input.InjectKey(engine::Key::RightShift, false);
    driver.Step();
    for (float expected : {0.0f, 1.0f})
    {
        input.InjectKey(engine::Key::P, true);
        input.InjectKey(engine::Key::RightShift, true);
        driver.Step();
        EXPECT_EQ(driver.world.GetTime().timeScale, expected);
        input.InjectKey(engine::Key::P, false);
        input.InjectKey(engine::Key::RightShift, false);
        driver.Step();
    }
}

} // namespace
} // namespace pelluvia
