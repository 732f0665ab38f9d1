/*
 * Checks the rectangle the app may draw in, for screens that report a cut-out and for simulated
 * devices. Each case sets the world's screen, asks for the area and compares it with hand-worked
 * numbers. The helper remembers the requested device in static state, which is why the table
 * resets it between rows.
 */
#include "app/SafeAreaHelper.h"

#include "tests/app/AppTestFixture.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class SafeAreaHelperTest : public test::AppTest
{
protected:
    // The default empty rectangle stands for a device that reports nothing; the helper then starts
    // from the whole screen.
    void Screen(int width, int height, engine::Rect safe = {})
    {
        driver.world.GetScreen().width = width;
        driver.world.GetScreen().height = height;
        driver.world.GetScreen().safeArea = safe;
    }
};

void ExpectRect(const engine::Rect& actual, const engine::Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(SafeAreaHelperTest, AFullScreenDeviceIsSimulatedWhenAsked)
{
    Screen(1080, 2436);
    // The simulated bottom inset is 102. The result keeps 60 % of it, y = 61.2, and adds 80 % of
    // it to the height: 2202 + 81.6 = 2283.6.
    const float y0 = 0.04187192f * 2436.0f;
    ExpectRect(SafeAreaHelper::GetSafeArea(SafeAreaHelper::SimDevice::iPhoneX),
               {0.0f, 0.6f * y0, 1080.0f, 0.9039409f * 2436.0f + 0.8f * y0});
    EXPECT_EQ(SafeAreaHelper::Sim, SafeAreaHelper::SimDevice::iPhoneX);
}

TEST_F(SafeAreaHelperTest, SafeAreasByDeviceAndOrientation)
{
    struct Case
    {
        const char* what;
        int width;
        int height;
        engine::Rect reported;
        SafeAreaHelper::SimDevice sim;
        engine::Rect expected;
    };
    // Simulation applies only where no cut-out is reported. The last row shows that a reported
    // inset is reduced as well: y goes from 100 to 60 and the height from 1800 to 1880. Without a
    // bottom inset, as in the Pixel rows, nothing is adjusted.
    const Case cases[] = {
        {"no simulation", 1080, 2436, {}, SafeAreaHelper::SimDevice::None, {0, 0, 1080, 2436}},
        {"a real cut-out is never simulated",
         1080,
         2436,
         {0, 0, 1080, 2300},
         SafeAreaHelper::SimDevice::iPhoneX,
         {0, 0, 1080, 2300}},
        {"Pixel landscape left keeps y 0",
         2960,
         1440,
         {},
         SafeAreaHelper::SimDevice::Pixel3XL_LSL,
         {0, 0, 0.94222975f * 2960, 1440}},
        {"Pixel landscape right",
         2960,
         1440,
         {},
         SafeAreaHelper::SimDevice::Pixel3XL_LSR,
         {0.05777027f * 2960, 0, 0.94222975f * 2960, 1440}},
        // Growing by 80 % of the bottom inset would pass the top of the screen.
        {"iPhone X landscape stays on screen",
         2436,
         1125,
         {},
         SafeAreaHelper::SimDevice::iPhoneX,
         {0.054187194f * 2436, 0.6f * 0.056f * 1125, 0.89162564f * 2436, 1125 - 0.6f * 0.056f * 1125}},
        {"a bottom inset shrinks",
         1000,
         2000,
         {0, 100, 1000, 1800},
         SafeAreaHelper::SimDevice::None,
         {0, 60, 1000, 1880}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left in the helper before the new screen is set.
        SafeAreaHelper::ResetForTests();
        Screen(c.width, c.height, c.reported);
        ExpectRect(SafeAreaHelper::GetSafeArea(c.sim), c.expected);
    }
}

TEST_F(SafeAreaHelperTest, TheScaleIsAFractionOfTheScreen)
{
    Screen(1000, 2000, {0, 0, 1000, 1900});
    // Each side is divided by the screen's: 1900 / 2000 = 0.95.
    ExpectRect(SafeAreaHelper::GetSafeAreaScale(SafeAreaHelper::SimDevice::None), {0, 0, 1, 0.95f});
    // Asks for at least one such line rather than an exact number.
    EXPECT_NE(log.Count(engine::LogLevel::Log, "! SafeArea from device = (x:0.00, y:0.00, width:1000.00, "
                                               "height:1900.00)\n  rectDef = (x:0.00, y:0.00, width:1000.00, "
                                               "height:2000.00)"),
              0);
}

} // namespace
} // namespace pelluvia
