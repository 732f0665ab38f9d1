/*
 * Checks the check boxes that store developer flags, and the handlers behind them. A box is built
 * from its flag's name, shows the stored value, and on a change writes the flag before calling the
 * extra handler. Two handlers are also called directly: the general one, which refreshes the
 * colours for the dark theme flag, and the one that starts and stops the automatic test. Settings,
 * the colour table and the AutoTest instance are shared state, so the tests set their starting
 * values themselves.
 */
#include "tests/devtools/DevtoolsFixture.h"

#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/framework/TaskScript.h"
#include "devtools/AutoTest.h"
#include "devtools/DevFlagCheckBox.h"
#include "settings/Settings.h"
#include "ui/widgets/CheckBoxWithLabel.h"

#include <string>
#include <vector>

namespace
{

using pelluvia::CheckBoxWithLabel;
using pelluvia::DevFlagCheckBox;
using pelluvia::Settings;

class DevFlagCheckBoxTest : public test::DevtoolsFixture
{
};

TEST_F(DevFlagCheckBoxTest, ABoxStoresItsFlagBeforeItsExtraHandlerRuns)
{
    // The position is both input and output: the call moves it down to the new box, so a caller
    // can pass it on for the next one. Here 100 - 30 - 20 gives 50.
    engine::Vec3 lpos{0.0f, 100.0f, -1.0f};
    std::vector<bool> seen;
    CheckBoxWithLabel* box = DevFlagCheckBox::AddSomeCheckBox(
        "LoopedAutotest", objects, lpos,
        [&seen](bool) { seen.push_back(Settings::HasFlag("LoopedAutotest")); });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetObject().Name(), "LoopedAutotestCheckBox");
    EXPECT_FLOAT_EQ(lpos.y, 100.0f - 3.0f * 10.0f - 20.0f) << "3 padding units and half the 4-unit box lower";
    EXPECT_FLOAT_EQ(box->GetObject().LocalPosition().y, lpos.y);
    EXPECT_FLOAT_EQ(box->Size().x, 1280.0f * 0.75f);
    EXPECT_TRUE(seen.empty()) << "an unset flag leaves the box unchecked";
    box->ToggleCheck();
    box->ToggleCheck();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Settings::HasFlag("LoopedAutotest"));
}

TEST_F(DevFlagCheckBoxTest, AStoredFlagIsShownCheckedAndRunsItsHandlerAtBuild)
{
    // The flag has to be stored before the box is built, since building reads it. The checked
    // state then counts as a change and calls the handler once.
    Settings::SetFlag("ShowMemPanel", true);
    engine::Vec3 lpos{0.0f, 0.0f, 0.0f};
    int calls = 0;
    CheckBoxWithLabel* box =
        DevFlagCheckBox::AddSomeCheckBox("ShowMemPanel", objects, lpos, [&calls](bool) { ++calls; });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsCkecked());
    EXPECT_EQ(calls, 1);
}

TEST_F(DevFlagCheckBoxTest, TheDarkThemeFlagRefreshesTheColourThemeAtOnce)
{
    using Colors = pelluvia::PelluviaController::PelluviaColors;
    auto& colors = pelluvia::ColorUtils::pelluviaColors;
    pelluvia::ColorUtils::UpdateColorTheme();
    const engine::Color themed = colors.at(Colors::TextDefault);
    // A colour put in by hand marks the table: if it is gone afterwards, the theme was refreshed.
    // Turning the flag on and turning it off must both do so, and both give the same default text
    // colour.
    const engine::Color stale{0.1f, 0.2f, 0.3f, 1.0f};
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on);
        colors[Colors::TextDefault] = stale;
        DevFlagCheckBox::OnToggleSomeCheckBox(on, "Navi_dark_theme");
        EXPECT_EQ(Settings::HasFlag("Navi_dark_theme"), on);
        EXPECT_EQ(colors.at(Colors::TextDefault), themed);
    }
    colors[Colors::TextDefault] = stale;
    DevFlagCheckBox::OnToggleSomeCheckBox(true, "ShowMemPanel");
    EXPECT_EQ(colors.at(Colors::TextDefault), stale) << "other flags leave the theme alone";
}

TEST_F(DevFlagCheckBoxTest, CheckingTheAutoTestBoxStartsOneTestAndUncheckingAlwaysStopsIt)
{
    pelluvia::AppRoot& root = driver->world.CreateObject("Main").AddComponent<pelluvia::AppRoot>();
    pelluvia::PelluviaController::mainScript = root;
    DevFlagCheckBox::OnToggleAutoTestCheckBox(true);
    ASSERT_TRUE(pelluvia::AutoTest::IsInstance());
    // Kept to compare addresses: a second start must leave this very instance in place.
    pelluvia::AutoTest* first = pelluvia::AutoTest::Instance();
    DevFlagCheckBox::OnToggleAutoTestCheckBox(true);
    EXPECT_EQ(pelluvia::AutoTest::Instance(), first) << "a running test is not started again";
    DevFlagCheckBox::OnToggleAutoTestCheckBox(false);
    EXPECT_FALSE(pelluvia::AutoTest::IsInstance());
    EXPECT_FALSE(Settings::AutoTest());
    // Sets the stored switch alone, with no test running, so unchecking has to clear the setting
    // even without an instance to stop.
    Settings::SetAutoTest(true);
    DevFlagCheckBox::OnToggleAutoTestCheckBox(false);
    EXPECT_FALSE(Settings::AutoTest()) << "unchecking switches off a test recorded as running";
}

} // namespace
