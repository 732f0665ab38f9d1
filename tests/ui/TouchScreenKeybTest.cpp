/*
 * Drives the keyboard bridge against the desktop plug-in and checks both directions: what opening
 * and closing tell the plug-in, and what the bridge reports after text is typed there. Text reads
 * are stateful, since each one compares with what was pushed or read before, so the order of calls
 * inside a test is part of what it checks. The last tests cover the height the keyboard takes up,
 * from the raw setting to the top edge in scene units.
 */
#include "ui/widgets/TouchScreenKeyb.h"

#include "app/AndroidPlugin.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "platform/DesktopActivity.h"
#include "platform/PlatformSettings.h"
#include "platform/SoftKeyboard.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia
{
namespace
{

// The bridge over the desktop stand-in of the keyboard plug-in, typed into directly.
class TouchScreenKeybTest : public ::testing::Test
{
protected:
    // The bridge and the settings are reached through static calls, so what one test sets could
    // outlive its fixture. The reset comes first so that it cannot undo the screen values assigned
    // after it.
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenHeight = 1000.0f;
        PelluviaController::padding = 12.5f;
        driver.world.GetScreen().height = 2000;
    }
    void TearDown() override { ::test::ResetAppState(); }

    static SoftKeyboard& Plugin() { return *DesktopActivity::Current()->keyb(); }
    static std::string OpenDefault(bool hideInput = false, engine::Color color = {0.0f, 0.0f, 0.0f, 1.0f})
    {
        return TouchScreenKeyb::Open(TouchScreenKeyb::KeybType::Default, hideInput, true, false, color);
    }

    ::test::FrameDriver driver;
};

TEST_F(TouchScreenKeybTest, OpeningTellsThePluginTheLineAndColours)
{
    EXPECT_EQ(OpenDefault(false, {1.0f, 0.5f, 0.0f, 1.0f}), "ok");
    EXPECT_TRUE(TouchScreenKeyb::Active());
    EXPECT_FALSE(TouchScreenKeyb::visible());
    // The green channel 0.5 becomes 127: 0.5 x 255 = 127.5, cut down rather than rounded.
    EXPECT_EQ(Plugin().fontColor, ColorUtils::argb(255, 255, 127, 0));
    EXPECT_EQ(Plugin().backgroundColor, ColorUtils::argb(255, 250, 250, 250));
    // Scene units to pixels: 2000 pixels over 1000 units.
    EXPECT_EQ(Plugin().inputHeight, 250);
    EXPECT_EQ(Plugin().fontSize, 80);
    EXPECT_TRUE(PlatformAPIs::isKnownFocusLoss());
    EXPECT_EQ(OpenDefault(), "") << "already active";

    // Opening again only works after a close; while active, Open answers with an empty string and
    // not "ok".
    TouchScreenKeyb::SetActive(false);
    EXPECT_EQ(OpenDefault(true, {0.0f, 0.0f, 0.0f, 0.0f}), "ok");
    EXPECT_TRUE(Plugin().inputHidden);
    EXPECT_EQ(Plugin().inputHeight, 0);
    // A fully transparent colour is not passed on; the plug-in gets this fallback instead.
    EXPECT_EQ(Plugin().fontColor, ColorUtils::argb(255, 150, 150, 255));
}

TEST_F(TouchScreenKeybTest, AMissingPluginLeavesTheBridgeInactive)
{
    PlatformSettings::Instance().keyboardPlugin = false;
    const std::string reply = OpenDefault();
    EXPECT_NE(reply, "ok");
    EXPECT_FALSE(TouchScreenKeyb::Active());
    EXPECT_EQ(TouchScreenKeyb::setText(u"abc"), "_active == false");
}

TEST_F(TouchScreenKeybTest, ClosingHidesThePluginKeyboard)
{
    OpenDefault();
    // Called for its effect too: visible() is still false right after opening and turns true once
    // IsClose has run.
    EXPECT_FALSE(TouchScreenKeyb::IsClose());
    EXPECT_TRUE(TouchScreenKeyb::visible());
    TouchScreenKeyb::SetActive(false);
    EXPECT_FALSE(Plugin().isActive());
    EXPECT_FALSE(TouchScreenKeyb::visible());
    EXPECT_TRUE(TouchScreenKeyb::IsClose());
    EXPECT_FALSE(TouchScreenKeyb::Active());
}

TEST_F(TouchScreenKeybTest, TheWholeLineIsReadOnlyWhenItChanged)
{
    OpenDefault();
    TouchScreenKeyb::IsClose();
    TouchScreenKeyb::setText(u"ab");
    // Text pushed by the program does not count as a change, so it is not read back as input.
    EXPECT_EQ(TouchScreenKeyb::getInputStr(0), u"");
    Plugin().Type("c");
    EXPECT_EQ(TouchScreenKeyb::getInputStr(0), u"abc");
    EXPECT_EQ(TouchScreenKeyb::getInputStr(0), u"");
    Plugin().Type("\b\b\b");
    // An empty string already means "unchanged", so a line that was cleared needs its own marker,
    // and that is reported once as well.
    EXPECT_EQ(TouchScreenKeyb::getInputStr(0), TouchScreenKeyb::emptiedMarker);
    EXPECT_EQ(TouchScreenKeyb::getInputStr(0), u"");
}

TEST_F(TouchScreenKeybTest, KeyEventsComeFromTheDifferenceOfTheTexts)
{
    OpenDefault();
    TouchScreenKeyb::setText(u"te");
    Plugin().Type("x");
    EXPECT_EQ(TouchScreenKeyb::getInputChar(), u"") << "the first read after a push reports nothing";
    EXPECT_EQ(TouchScreenKeyb::getInputChar(), u"x") << "the pushed text is the base";
    const struct Step
    {
        const char* typed;
        std::u16string events;
    } steps[] = {
        {"ab", u"ab"},          // two keystrokes between two reads
        {"", u""},              // nothing new
        {"\b", u"\b"},          // a backspace
        {"\b\bhy", u"\b\bhy"},  // a replacement of the same length
        {"\xC3\xA9", u"\u00E9"} // one character of two UTF-8 bytes
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.typed);
        Plugin().Type(step.typed);
        EXPECT_EQ(TouchScreenKeyb::getInputChar(), step.events);
    }
    EXPECT_EQ(TouchScreenKeyb::State().keybTextLength_Last, 5.0f) << "\"tehy\u00E9\"";
}

TEST_F(TouchScreenKeybTest, AnAutocorrectReplacementIsNotLost)
{
    OpenDefault();
    TouchScreenKeyb::setText(u"teh");
    TouchScreenKeyb::getInputChar();
    Plugin().setText("the");
    // "teh" and "the" share only the "t", so two backspaces remove "eh" and "he" is typed. The
    // length stays 3, so comparing lengths alone would miss the change.
    EXPECT_EQ(TouchScreenKeyb::getInputChar(), u"\b\bhe");
}

TEST_F(TouchScreenKeybTest, TheTopEdgeFollowsTheReportedHeight)
{
    engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 500.0f;
    PelluviaController::mainCamera = camera;
    OpenDefault();
    PlatformSettings::Instance().keyboardHeight = 0;
    PelluviaController::padding = 0.5f;
    // With no height reported, the top edge is the bottom of the view: camera centre 0 minus the
    // orthographic size 500.
    EXPECT_EQ(TouchScreenKeyb::getPosY_top(), -500.0f);
    EXPECT_FALSE(TouchScreenKeyb::visible());
    PlatformSettings::Instance().keyboardHeight = 300;
    // The result is dropped on purpose: this call picks up the new height and makes the keyboard
    // visible.
    TouchScreenKeyb::getPosY_top();
    EXPECT_TRUE(TouchScreenKeyb::visible());
    // The stand-in's 300 pixels are for a 720-pixel shorter side; this window's is 1280.
    EXPECT_EQ(TouchScreenKeyb::State().keybHeight, 533);
    EXPECT_GT(TouchScreenKeyb::State()._PosY_top, -500.0f);
    // Even a refused opening resets the stored top edge, as the next check shows.
    EXPECT_EQ(OpenDefault(), "") << "already open";
    EXPECT_EQ(TouchScreenKeyb::State()._PosY_top, -500.0f) << "a new opening starts from the bottom edge";
}

// The desktop keyboard stand-in scales with the window's shorter side: a fixed 320 pixels
// covered nearly all of a 360-pixel window.
TEST_F(TouchScreenKeybTest, TheKeyboardStandInScalesWithTheWindow)
{
    PelluviaController::padding = 0.0f;
    OpenDefault();
    PlatformSettings::Instance().keyboardHeight = 320;
    const struct Case
    {
        int width, height, expected;
    } cases[] = {{1280, 720, 320}, {640, 360, 160}, {720, 1280, 320}, {2560, 1440, 640}};
    // Expected heights are 320 x shorter side / 720, so 640x360 gives 160 and turning 1280x720 on
    // its side changes nothing.
    for (const Case& c : cases)
    {
        driver.world.GetScreen().width = c.width;
        driver.world.GetScreen().height = c.height;
        EXPECT_EQ(AndroidPlugin::getKeyboardHeight(), c.expected) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace pelluvia
