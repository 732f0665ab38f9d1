#pragma once

#include "app/PelluviaController.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LoadingIndicatorQuery.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{

// A world on the fake clock with the app's main camera (one world unit per pixel, the origin at
// the screen centre of 1280 x 720), a real pointer driven through the engine's input, the click
// sounds counted and the loading indicator switchable.
class PointerFixture : public ::testing::Test
{
protected:
    static constexpr double frame = 1.0 / 60.0;

    void SetUp() override
    {
        ::test::ResetAppState();
        InputS::ResetForTests();
        ButtonS::ResetForTests();
        camera = &::test::TestScreen::AddHeadlessCamera(driver.world, 10.0f);
        owner = &driver.world.CreateObject("Owner");
        // As the start-up does: the facade's own step runs every frame.
        owner->AddComponent<InputS>();
        ClickSounds::playRequested.Subscribe(*owner, [this](ClickSound s) { sounds.push_back(s); });
        LoadingIndicatorQuery::activeAsked.Subscribe(*owner,
                                                     [this](bool& active) { active = active || loading; });
        driver.Step(frame);
    }

    void TearDown() override
    {
        InputS::ResetForTests();
        ButtonS::ResetForTests();
        MessageBox::ResetForTests();
        ::test::ResetAppState();
    }

    static engine::Vec2 Screen(engine::Vec2 world) { return ::test::TestScreen::Pixel(world); }

    // A real pointer: each call queues the events and runs one frame.
    void MoveTo(engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        driver.Step(frame);
    }
    void Press(engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
    }
    void Release(engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }
    void Tap(engine::Vec2 world)
    {
        Press(world);
        Release(world);
    }
    // Frames of `seconds` each until `total` seconds have passed.
    void Wait(double total, double step = frame)
    {
        for (double t = 0.0; t < total - 1e-9; t += step)
            driver.Step(step);
    }

    int Count(ClickSound sound) const
    {
        int n = 0;
        for (ClickSound s : sounds)
            n += s == sound ? 1 : 0;
        return n;
    }

    ::test::FrameDriver driver;
    engine::Camera* camera = nullptr;
    engine::Object* owner = nullptr;
    std::vector<ClickSound> sounds;
    bool loading = false;
};

} // namespace pelluvia::test
