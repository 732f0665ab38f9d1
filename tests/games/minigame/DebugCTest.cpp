/*
 * Checks the on-screen log console: its single instance, its text and colour, and what it draws.
 * AddLog fills the log and also picks the mode, plain label or box with buttons, after which the
 * frame driver has to step before the Last... values and button rectangles describe that state.
 * Taps go through the world's input, so the buttons are tested as drawn. Two separate flags can
 * stop the drawing, one that the next line lifts and one that lasts for the run.
 */
#include "games/minigame/DebugC.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/Renderer.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using pelluvia::Korvel2d::DebugC;

// A 1280 x 720 screen with an orthographic main camera, the console on it, and taps given in
// the console's pixels (from the screen's upper-left corner).
class DebugCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetAppState();
        world.GetOrAddSystem<engine::Renderer>();
        engine::Object& cameraObject = world.CreateObject("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        // The orthographic size is half the view's height, so 360 gives 720 units for 720 pixels,
        // one unit per pixel.
        camera.orthographicSize = 360.0f;
        camera.farClip = 1000.0f;
    }
    void TearDown() override { test::ResetAppState(); }

    void Tap(const std::optional<engine::Rect>& rect)
    {
        // A failed ASSERT leaves just this helper, before the empty rectangle is read; the calling
        // test goes on.
        ASSERT_TRUE(rect.has_value()) << "the button was not drawn";
        const float height = static_cast<float>(world.GetScreen().height);
        engine::Input& input = world.GetInput();
        // The console counts y downwards and the input counts it upwards, so the centre is
        // flipped. A button at y 10 with height 20 has its centre 20 below the top, which is 700
        // in input coordinates.
        input.InjectMouseMove({rect->x + rect->width / 2, height - (rect->y + rect->height / 2)});
        driver.Step();
        // Move, press and release fall in separate frames, so the pointer is already over the
        // button when the press arrives.
        input.InjectMouseButton(0, true);
        driver.Step();
        input.InjectMouseButton(0, false);
        // The second step adds a whole frame after the release, for the checks that read what was
        // drawn last.
        driver.Steps(2);
    }

    // Declared before world, which is a reference into it and is initialised next.
    test::FrameDriver driver;
    engine::World& world = driver.world;
};

TEST_F(DebugCTest, OneConsoleOnItsOwnObjectAndASecondOneRemovesItself)
{
    // Has to come before the first Instance() call, which creates the console; IsInstance() merely
    // reports.
    EXPECT_FALSE(DebugC::IsInstance());
    DebugC* console = DebugC::Instance();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(DebugC::IsInstance());
    EXPECT_EQ(console->GetObject().Name(), "logConsoleObj");
    EXPECT_EQ(DebugC::Instance(), console);

    engine::Object& other = world.CreateObject("another");
    other.AddComponent<DebugC>();
    // The surplus console is looked for after a frame, not straight after it was added.
    driver.Step();
    EXPECT_EQ(DebugC::Instance(), console);
    EXPECT_EQ(world.Find("another"), nullptr) << "the second console destroys its object";
}

TEST_F(DebugCTest, TheLogGrowsByLinesAndInitLogEmptiesItKeepingTheColourForTransparentBlack)
{
    DebugC& console = *DebugC::Instance();
    EXPECT_EQ(DebugC::Text(), "");
    EXPECT_EQ(console.GetColor(), DebugC::yellow);
    // The second argument asks for the background. The later call passes true, and IsBgd() then
    // reports true.
    console.AddLog("first", false);
    console.AddLog("second", true);
    EXPECT_EQ(DebugC::Text(), "first\nsecond\n");
    EXPECT_TRUE(console.IsBgd());

    console.InitLog({0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(DebugC::Text(), "");
    EXPECT_EQ(console.GetColor(), DebugC::yellow) << "transparent black leaves the colour";
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    console.InitLog(red);
    EXPECT_EQ(console.GetColor(), red);
    // Differs from the current red in alpha alone, so if zero alpha were enough to be ignored, the
    // old colour would remain and the check would fail.
    const engine::Color clearRed{1.0f, 0.0f, 0.0f, 0.0f};
    console.InitLog(clearRed);
    EXPECT_EQ(console.GetColor(), clearRed) << "only transparent black is ignored";
}

TEST_F(DebugCTest, PlainModeDrawsTheLabelWithAShadowAtTheUpperLeft)
{
    DebugC& console = *DebugC::Instance();
    console.AddLog("Korvel2d: level loaded", false);
    driver.Steps(2);
    // An ASSERT, since the label size and positions below describe plain drawing.
    ASSERT_EQ(console.LastDrawn(), DebugC::DrawnMode::Plain);
    EXPECT_FLOAT_EQ(console.LastLabelSize(), 720.0f * DebugC::labelFontShare);
    EXPECT_FLOAT_EQ(console.LastTextPos().x, 0.0f);
    EXPECT_FLOAT_EQ(console.LastTextPos().y, 0.0f);
    // The same shift is used on both axes, and y grows downwards here, hence right and below.
    const float shift = console.LastLabelSize() * DebugC::shadowShare;
    EXPECT_FLOAT_EQ(console.LastShadowPos().x, shift) << "the shadow lies right of the text";
    EXPECT_FLOAT_EQ(console.LastShadowPos().y, shift) << "and below it";
    EXPECT_FALSE(console.ButtonRect("HIDE").has_value()) << "plain mode has no buttons";
    // Shows that geometry really reached the ImGui layer, beyond the values the console records
    // about itself.
    EXPECT_GT(engine::ImGuiLayer::Of(world).TriangleCount(), 0u);
}

TEST_F(DebugCTest, BoxedModeButtonsHideClearAndHideForTheRun)
{
    DebugC& console = *DebugC::Instance();
    console.AddLog("first", true);
    driver.Steps(2);
    ASSERT_EQ(console.LastDrawn(), DebugC::DrawnMode::Boxed);
    const std::optional<engine::Rect> hide = console.ButtonRect("HIDE");
    const std::optional<engine::Rect> hideEx = console.ButtonRect("HIDE_Ex");
    const std::optional<engine::Rect> clear = console.ButtonRect("CLEAR");
    // All three must be present before they are dereferenced below.
    ASSERT_TRUE(hide && hideEx && clear);
    EXPECT_FLOAT_EQ(hide->y, hideEx->y) << "the buttons stand in one row";
    EXPECT_LT(hide->x, hideEx->x);
    EXPECT_LT(hideEx->x, clear->x);

    Tap(console.ButtonRect("HIDE"));
    EXPECT_TRUE(console.Hide());
    EXPECT_EQ(console.LastDrawn(), DebugC::DrawnMode::None);
    EXPECT_EQ(DebugC::Text(), "first\n") << "HIDE keeps the log";

    console.AddLog("second", true);
    driver.Steps(2);
    EXPECT_FALSE(console.Hide()) << "the next line shows the console again";
    // The rectangle is asked for again because the console was hidden and has been redrawn since.
    Tap(console.ButtonRect("CLEAR"));
    EXPECT_TRUE(console.Hide());
    EXPECT_EQ(DebugC::Text(), "");

    console.AddLog("third", true);
    driver.Steps(2);
    Tap(console.ButtonRect("HIDE_Ex"));
    EXPECT_TRUE(console.HideOnSession());
    console.AddLog("fourth", false);
    driver.Steps(2);
    // Drawing needs both flags off: AddLog resets Hide() but leaves HideOnSession() set, while the
    // text keeps growing.
    EXPECT_FALSE(console.Hide()) << "AddLog makes it visible";
    EXPECT_EQ(console.LastDrawn(), DebugC::DrawnMode::None) << "but nothing is drawn for the rest of the run";
    EXPECT_EQ(DebugC::Text(), "third\nfourth\n");
}

TEST_F(DebugCTest, ClearAndHideStopTheDrawing)
{
    DebugC& console = *DebugC::Instance();
    console.AddLog("line", false);
    driver.Step();
    console.SetHide(true);
    driver.Steps(2);
    EXPECT_EQ(console.LastDrawn(), DebugC::DrawnMode::None);
    console.SetHide(false);
    // Drawing resumes without a new line, in the plain mode that the last AddLog chose.
    driver.Steps(2);
    EXPECT_EQ(console.LastDrawn(), DebugC::DrawnMode::Plain);
    console.Clear();
    driver.Steps(2);
    // Clear() also sets the hide flag, so the console stays away until it is shown again.
    EXPECT_TRUE(console.Hide());
    EXPECT_EQ(DebugC::Text(), "");
    EXPECT_EQ(console.LastDrawn(), DebugC::DrawnMode::None);
}

} // namespace
