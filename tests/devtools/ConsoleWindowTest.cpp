/*
 * Opens the developer console's window on the root object, feeds it log lines and injected mouse
 * input, and checks what the next frames list, draw and store. The console holds the logs and the
 * switches, while its window reports the lines and control rectangles of what was drawn. A test
 * therefore changes something, steps the driver and only then reads the result. The later tests
 * use the same fixture for the on-screen log block, whose buttons and text are reached through its
 * single instance.
 */
#include "tests/app/ServicesFixture.h"

#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "devtools/Console.h"
#include "devtools/DevProfiling.h"
#include "app/AppRoot.h"
#include "devtools/LogConsoleLocal.h"
#include "settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/imgui/ImGuiLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The console on the root object with its window open (developer builds draw it), and taps
// given in the window's pixels (from the screen's upper-left corner).
class ConsoleWindowTest : public ServicesTest
{
protected:
    // The skip returns from SetUp at once, so in other builds no console is added and the test
    // body does not run. The limit of 100 lines leaves room for what the tests log; the one test
    // about the limit lowers it. The last step gives the new component a frame before the body
    // starts.
    void SetUp() override
    {
        ServicesTest::SetUp();
        if constexpr (!kDeveloperBuild) GTEST_SKIP() << "the windows are drawn in developer builds only";
        console = &main->GetObject().AddComponent<Console>();
        PelluviaController::console = *console;
        console->maxLogs = 100;
        driver.Step();
    }

    // The frames after Show are needed because ListedLines and ControlRect tell what was drawn,
    // not what was asked for.
    void Open()
    {
        console->Show(false, true);
        driver.Steps(3);
    }

    // Window rectangles count y down from the top, the injected mouse counts it up from the
    // bottom, so the middle of the control is turned over: on a screen 720 high, a control at y 10
    // with height 20 is hit at 720 - 20 = 700. Move, press and release get frames of their own, so
    // that the control is first hovered, then pressed, then released. A missing rectangle ends the
    // tap with a failure, but the calling test runs on.
    void Tap(const std::optional<engine::Rect>& rect)
    {
        ASSERT_TRUE(rect.has_value()) << "the control was not drawn";
        const float height = static_cast<float>(driver.world.GetScreen().height);
        engine::Input& input = driver.world.GetInput();
        input.InjectMouseMove({rect->x + rect->width / 2, height - (rect->y + rect->height / 2)});
        driver.Step();
        input.InjectMouseButton(0, true);
        driver.Step();
        input.InjectMouseButton(0, false);
        driver.Steps(2);
    }

    // Copies the messages in listed order, so a test can compare them with a plain list of
    // strings. The result is as old as the last drawn frame: step the driver after a change before
    // calling it.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> messages;
        for (const ConsoleWindow::Listed& line : console->Window().ListedLines())
            messages.push_back(line.message);
        return messages;
    }

    // Belongs to the root object as its component; null until SetUp has got past the skip.
    Console* console = nullptr;
};

TEST_F(ConsoleWindowTest, TheWindowListsTheLinesWithTheCollapseAndWarningsOnlySwitches)
{
    Open();
    // Clearing after the window is open drops lines logged on the way, so the lists below can be
    // compared exactly.
    console->ClearLogs();
    engine::Log::Info("same");
    engine::Log::Info("same");
    engine::Log::Warning("careful");
    engine::Log::Write(engine::LogLevel::Exception, "thrown");
    engine::Log::Error("broken");
    struct Case
    {
        bool collapse;
        bool warningsOnly;
        std::vector<std::string> listed;
    };
    // Collapse turns the two neighbouring "same" lines into one, giving four lines instead of
    // five. Warnings only keeps "careful" and "broken" but drops "thrown": an exception does not
    // count as an error for this switch. With both on, nothing is left to collapse, so the list is
    // the same as with warnings only.
    const Case cases[] = {
        {true, false, {"same", "careful", "thrown", "broken"}},
        {false, false, {"same", "same", "careful", "thrown", "broken"}},
        {false, true, {"careful", "broken"}},
        {true, true, {"careful", "broken"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "collapse " << c.collapse << ", warnings only " << c.warningsOnly);
        console->collapse = c.collapse;
        console->isShowWarningErrorOnly = c.warningsOnly;
        // The switches are plain fields; the list takes them up in the next frame.
        driver.Step();
        EXPECT_EQ(Listed(), c.listed);
    }
    // With both switches off the indices are fixed: 0 and 1 are "same", 2 the warning, 3 the
    // exception and 4 the error. The checks below compare the exception's colour with that of an
    // error, and the warning's with that of a plain line.
    console->collapse = false;
    console->isShowWarningErrorOnly = false;
    driver.Step();
    const auto& lines = console->Window().ListedLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].type, engine::LogLevel::Warning);
    EXPECT_EQ(Console::LogTypeColor(lines[3].type), Console::LogTypeColor(engine::LogLevel::Error));
    EXPECT_NE(Console::LogTypeColor(lines[2].type), Console::LogTypeColor(lines[0].type));
}

TEST_F(ConsoleWindowTest, RichTextTagsAreShownAsColourNotAsText)
{
    Open();
    console->ClearLogs();
    // The hex pairs 00, FF, 00 become 0, 1, 0, and the alpha that the tag leaves out becomes 1.
    // The bold tag of the second line is removed as well, but it brings no colour, so that line
    // keeps the colour of its log type.
    engine::Log::Info("<color=#00FF00>texture delay</color>");
    engine::Log::Info("plain <b>bold</b>");
    driver.Step();
    const auto& lines = console->Window().ListedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "texture delay");
    EXPECT_EQ(lines[0].color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(lines[1].message, "plain bold");
    EXPECT_EQ(lines[1].color, Console::LogTypeColor(engine::LogLevel::Log));
}

TEST_F(ConsoleWindowTest, TheWindowListsOnlyTheKeptNewestLines)
{
    // Ten lines against a limit of four leave numbers 6 to 9, oldest first. No clearing is needed
    // here, since the ten lines also push out whatever was logged while the window opened.
    console->maxLogs = 4;
    Open();
    for (int i = 0; i < 10; ++i)
        engine::Log::Info("line " + std::to_string(i));
    driver.Step();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"line 6", "line 7", "line 8", "line 9"}));
}

TEST_F(ConsoleWindowTest, TheToolbarClearsSwitchesAndCloses)
{
    // Developer mode comes first, because the warning has to bring up the screen block that the
    // rest of the test watches.
    Settings::SetDeveloperMode(true);
    engine::Log::Warning("before the window");
    driver.Step();
    ASSERT_TRUE(LogConsoleLocal::IsInstance());
    Open();
    EXPECT_FALSE(LogConsoleLocal::Instance()->IsVisible()) << "the open window hides the screen block";
    ASSERT_FALSE(console->Logs().empty());

    Tap(console->Window().ControlRect(ConsoleWindow::clearControl.label));
    // Lines logged while the taps ran may follow; the old ones are gone.
    for (const Console::Log& line : console->Logs())
        EXPECT_NE(line.message, "before the window");

    // The value before the tap is remembered, so the check holds whichever way the switch starts.
    const bool collapse = console->collapse;
    Tap(console->Window().ControlRect(ConsoleWindow::collapseControl.label));
    EXPECT_EQ(console->collapse, !collapse);

    Tap(console->Window().ControlRect(ConsoleWindow::showAllControl.label));
    EXPECT_TRUE(console->isShowWarningErrorOnly);

    Tap(console->Window().ControlRect(ConsoleWindow::closeLabel));
    EXPECT_FALSE(console->visible);
    EXPECT_TRUE(LogConsoleLocal::Instance()->IsVisible()) << "closing shows the screen block again";
    // A closed window gives up its lines and rectangles, so a later tap cannot aim at a control
    // that is no longer on the screen.
    EXPECT_TRUE(console->Window().ListedLines().empty());
    EXPECT_FALSE(console->Window().ControlRect(ConsoleWindow::closeLabel).has_value());
}

TEST_F(ConsoleWindowTest, TheWindowStartsBelowTheTopAndFollowsADrag)
{
    Open();
    const engine::Screen& screen = driver.world.GetScreen();
    // On a 1280 x 720 screen this is a window at (20, 0), 1260 wide and 660 high.
    EXPECT_EQ(console->windowRect, (engine::Rect{20.0f, 0.0f, static_cast<float>(screen.width) - 20.0f,
                                                 static_cast<float>(screen.height) - 60.0f}));
    const auto slider = console->Window().ControlRect(ConsoleWindow::sizeLabel);
    ASSERT_TRUE(slider.has_value());
    // Between the title and the slider: part of the window that is no control.
    engine::Input& input = driver.world.GetInput();
    const float height = static_cast<float>(screen.height);
    // Three pixels above the slider's upper edge, turned into the mouse's upward y. Pressing on
    // the slider itself would move the slider and not the window.
    engine::Vec2 at{400.0f, height - (slider->y - 3.0f)};
    input.InjectMouseMove(at);
    driver.Step();
    input.InjectMouseButton(0, true);
    driver.Step();
    // Five moves of (-10, -10), with a frame after each so the window can follow. The sum is 50 to
    // the left and 50 down; down is a falling mouse y but a growing window y, so the window goes
    // from (20, 0) to (-30, 50).
    for (int i = 0; i < 5; ++i)
    {
        at += engine::Vec2(-10.0f, -10.0f);
        input.InjectMouseMove(at);
        driver.Step();
    }
    input.InjectMouseButton(0, false);
    driver.Steps(2);
    EXPECT_FLOAT_EQ(console->windowRect.x, 20.0f - 50.0f);
    EXPECT_FLOAT_EQ(console->windowRect.y, 50.0f);

    console->Close();
    driver.Step();
    // Show must not lay the window out afresh: the dragged y of 50 has to survive closing and
    // opening.
    console->Show(false, true);
    driver.Steps(2);
    EXPECT_FLOAT_EQ(console->windowRect.y, 50.0f) << "it opens again where it was left";
}

TEST_F(ConsoleWindowTest, AClosedConsoleAsksForNoImGuiFrame)
{
    // Frames run first, so a layer that was active without need would have had time to show it.
    // The count after Open proves that the zero before it comes from the closed window and not
    // from a layer that never draws.
    driver.Steps(2);
    const engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(driver.world);
    EXPECT_FALSE(layer.FrameActive());
    EXPECT_EQ(layer.TriangleCount(), 0u);
    Open();
    EXPECT_GT(layer.TriangleCount(), 0u);
}

TEST_F(ConsoleWindowTest, TheMemoryPanelShowsDevProfilingsFigures)
{
    driver.Steps(2);
    EXPECT_FALSE(console->Window().MemPanelText().has_value());
    PelluviaController::ShowMemPanel = true;
    // The memory summary exists once 1.9 s of foreground time have passed.
    AppRoot::session.totalTimeSpentInForeground = 5.0f;
    driver.Steps(3);
    EXPECT_EQ(console->ramMaxMinShortString, DevProfiling::State().oldRamStr);
    EXPECT_TRUE(console->ramMaxMinShortString.starts_with("Mem Used/Free App/GC: "))
        << console->ramMaxMinShortString;
    ASSERT_TRUE(console->Window().MemPanelText().has_value());
    EXPECT_EQ(*console->Window().MemPanelText(), console->ramMaxMinShortString)
        << "no lesson scene: the figures alone";
    PelluviaController::ShowMemPanel = false;
    driver.Step();
    EXPECT_FALSE(console->Window().MemPanelText().has_value());
}

// The on-screen block's buttons, as the console fills it with warnings in developer mode.
class LogConsoleLocalButtonsTest : public ConsoleWindowTest
{
protected:
    // The frames let the warning pass from the log to the block and let the block draw its
    // buttons, whose rectangles the tests then tap.
    void Warn(const std::string& text)
    {
        engine::Log::Warning(text);
        driver.Steps(3);
    }
    // Uses the instance unchecked, so call it after a Warn in developer mode has brought the block
    // up.
    LogConsoleLocal& Block() { return *LogConsoleLocal::Instance(); }
};

TEST_F(LogConsoleLocalButtonsTest, ClearEmptiesTheBlockAndHidesIt)
{
    Settings::SetDeveloperMode(true);
    Warn("first");
    ASSERT_TRUE(Block().DrawnAsBox());
    EXPECT_NE(LogConsoleLocal::Text().find("Warning: first"), std::string::npos);
    // Clearing differs from hiding in that the text goes too; the test after this one shows the
    // text surviving HIDE.
    Tap(Block().ButtonRect("CLEAR"));
    EXPECT_FALSE(Block().IsVisible());
    EXPECT_EQ(LogConsoleLocal::Text(), "");
    EXPECT_FALSE(Block().ButtonRect("CLEAR").has_value()) << "a hidden block draws no buttons";
}

TEST_F(LogConsoleLocalButtonsTest, HideLastsUntilTheNextLineAndHideExUntilTheAppRestarts)
{
    Settings::SetDeveloperMode(true);
    Warn("first");
    Tap(Block().ButtonRect("HIDE"));
    EXPECT_FALSE(Block().IsVisible());
    EXPECT_NE(LogConsoleLocal::Text().find("Warning: first"), std::string::npos) << "HIDE keeps the text";
    // A new line brings back a block hidden with HIDE. After HIDE_Ex the third line is still added
    // to the text, yet the block stays hidden. The restart itself is not played through here.
    Warn("second");
    EXPECT_TRUE(Block().IsVisible());

    Tap(Block().ButtonRect("HIDE_Ex"));
    EXPECT_FALSE(Block().IsVisible());
    Warn("third");
    EXPECT_FALSE(Block().IsVisible());
    EXPECT_NE(LogConsoleLocal::Text().find("Warning: third"), std::string::npos);
}

TEST_F(LogConsoleLocalButtonsTest, TheTextBoxLetsTapsThroughToTheGame)
{
    Settings::SetDeveloperMode(true);
    Warn("a line to read");
    const auto clear = Block().ButtonRect("CLEAR");
    ASSERT_TRUE(clear.has_value());
    const float height = static_cast<float>(driver.world.GetScreen().height);
    engine::Input& input = driver.world.GetInput();
    // Just below the buttons, on the text.
    input.InjectMouseMove({clear->x, height - (clear->y + clear->height + 12.0f)});
    driver.Step();
    input.InjectMouseButton(0, true);
    driver.Step();
    // Both halves matter: the game's input still sees the button held, and ImGui has not claimed
    // the pointer although it is over the block's text.
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(engine::ImGuiLayer::Of(driver.world).PointerCaptured());
    input.InjectMouseButton(0, false);
    driver.Step();
}

} // namespace
} // namespace pelluvia::test
