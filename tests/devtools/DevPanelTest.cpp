/*
 * Builds the developer panel and checks its life, its slide and its controls. There is one panel
 * at a time, reached through Instance(); CreatePanel fills it, and its DraggablePanel moves it
 * between hidden and shown. The slide takes many frames, so the tests step the driver before
 * asking for its end state. Other code learns about the panel through events: the question of the
 * task screens and the requested deep link.
 */
#include "tests/devtools/DevtoolsFixture.h"

#include "app/AppRoot.h"
#include "app/DeveloperBuild.h"
#include "devtools/DevPanel.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "devtools/AutoTest.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace
{

using pelluvia::DevPanel;
using pelluvia::DraggablePanel;
using pelluvia::PelluviaController;
using pelluvia::Settings;
using State = pelluvia::DraggingHandler::StateOfShow;

class DevPanelTest : public test::DevtoolsFixture
{
protected:
    // Gives the panel with its contents built and one frame run, still hidden. It needs a
    // developer build, where Instance() gives a panel.
    DevPanel& Built()
    {
        DevPanel* panel = DevPanel::Instance();
        EXPECT_NE(panel, nullptr);
        panel->CreatePanel();
        Frames();
        return *panel;
    }
};

TEST_F(DevPanelTest, OnlyDeveloperBuildsHaveAPanel)
{
    EXPECT_EQ(DevPanel::Instance() != nullptr, pelluvia::kDeveloperBuild);
}

TEST_F(DevPanelTest, ASecondPanelDestroysItselfAndTheFirstStays)
{
    DevPanel* first = DevPanel::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Parent(), nullptr) << "its own root object, outside the screens";
    engine::Object& second = driver->world.CreateObject("DevPanel");
    second.AddComponent<DevPanel>();
    // The handle turns empty when its object is destroyed, which makes the check possible; the
    // plain reference must not be used after the frame.
    const engine::Handle<engine::Object> secondHandle = second;
    Frames();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(DevPanel::Instance(), first);
}

TEST_F(DevPanelTest, IsShownOnlyWhenPulledOutAllTheWay)
{
    EXPECT_FALSE(DevPanel::IsShown()) << "no panel";
    DevPanel& panel = Built();
    DraggablePanel& slide = *panel.panel;
    EXPECT_FALSE(DevPanel::IsShown()) << "hidden at start";
    // One frame into a slide of half a second the state is Showing, which does not count as shown.
    // The 40 frames further on are enough to finish it.
    slide.AnimToShowPanel(0.5f, false);
    Frames();
    EXPECT_EQ(slide.State(), State::Showing);
    EXPECT_FALSE(DevPanel::IsShown()) << "still sliding out";
    Frames(40);
    EXPECT_TRUE(DevPanel::IsShown());

    engine::Object& owner = driver->world.CreateObject("Owner");
    DevPanel::Connect(owner);
    pelluvia::TaskScreenEvents::Scene scene;
    // The event hands the scene to its subscribers to fill in. Connect has made the panel's answer
    // one of them, tied to the owner object.
    pelluvia::TaskScreenEvents::sceneAsked.Raise(scene);
    EXPECT_TRUE(scene.devPanelShown) << "the task screens learn it through their question";
}

TEST_F(DevPanelTest, BuildingTwiceChangesNothingAndDisabledPanelsAreDestroyed)
{
    DevPanel& panel = Built();
    ASSERT_TRUE(panel.IsBuilt());
    // The number of children stands for the panel's contents: a second build that added its parts
    // again would raise it.
    const std::size_t parts = panel.GetObject().Children().size();
    panel.CreatePanel();
    EXPECT_EQ(panel.GetObject().Children().size(), parts);
    // With the flag set, the same call removes the panel instead of building it, so the reference
    // must not be used after it.
    PelluviaController::IsDisableDevPanel = true;
    panel.CreatePanel();
    EXPECT_FALSE(DevPanel::IsInstance());
}

TEST_F(DevPanelTest, BuildingThePanelKeepsItARootObjectWithoutAnError)
{
    DevPanel& panel = Built();
    ASSERT_TRUE(panel.IsBuilt());
    EXPECT_EQ(panel.GetObject().Parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DevPanelTest, GoToSendsANumberAsALessonOfTheCurrentLevelAndAnythingElseAsItIs)
{
    DevPanel& panel = Built();
    std::vector<std::string> sent;
    DevPanel::deepLinkGotoRequested.Subscribe(panel,
                                              [&sent](std::string_view link) { sent.emplace_back(link); });
    // A whole number above zero gets the prefix, as "5" becomes "#///5". Zero, negative numbers,
    // text that merely begins with a digit and full links pass unchanged.
    const std::pair<std::u16string, std::string> cases[] = {{u"5", "#///5"},
                                                            {u"0", "0"},
                                                            {u"-3", "-3"},
                                                            {u"5a", "5a"},
                                                            {u"#/ru-ru/level1/96", "#/ru-ru/level1/96"}};
    for (const auto& [text, link] : cases)
    {
        SCOPED_TRACE(link);
        ASSERT_NE(panel.DeepLinkField(), nullptr);
        panel.DeepLinkField()->SetText(text);
        panel.OnClickGoTo();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), link);
        EXPECT_EQ(DevPanel::DeeplinkTextPrev(), link);
    }
}

// The auto-test box follows the stored switch and its change runs the handler as a tap would:
// a switch turned on without a running test starts one, and a test switched off elsewhere is
// switched off once more by the box (so its end time moves to that frame).
TEST_F(DevPanelTest, TheAutoTestBoxFollowsTheTestAndItsChangeRunsTheHandler)
{
    if constexpr (!pelluvia::kDeveloperBuild) GTEST_SKIP() << "no panel in a release build";
    pelluvia::AppRoot& root = driver->world.CreateObject("Main").AddComponent<pelluvia::AppRoot>();
    PelluviaController::mainScript = root;
    DevPanel& panel = Built();
    ASSERT_NE(panel.CheckBoxAutoTest(), nullptr);

    Settings::SetAutoTest(true);
    Frames();
    EXPECT_TRUE(panel.CheckBoxAutoTest()->IsCkecked());
    EXPECT_TRUE(pelluvia::AutoTest::IsInstance()) << "the checked box started the test";

    // Ends the test behind the box's back, leaving the box checked until the next frame compares
    // it with the setting.
    pelluvia::AutoTest::SwitchAutoTest(false);
    const float endedElsewhere = pelluvia::AutoTest::state.testEndTime;
    // The clock is moved on by hand, so that the second switching off gets a clearly later end
    // time than the first.
    pelluvia::AppRoot::session.totalTimeSpentInForeground += 5.0f;
    Frames();
    EXPECT_FALSE(panel.CheckBoxAutoTest()->IsCkecked());
    EXPECT_FALSE(Settings::AutoTest());
    EXPECT_GT(pelluvia::AutoTest::state.testEndTime, endedElsewhere) << "switched off once more";
}

TEST_F(DevPanelTest, TurningTheScreenRelaysTheSlideAndAPulledOutPanelSlidesIn)
{
    DevPanel& panel = Built();
    DraggablePanel& slide = *panel.panel;
    // At a width of 720 the left screen edge is at -360, and half the panel's width further left
    // its right edge just touches the screen. At 1280 the same sum starts from -640. A hidden
    // panel takes the new place at once, while a shown one has to slide there, which is why frames
    // follow the second turn.
    PelluviaController::ScreenWidth = 720.0f;
    panel.OnChangeOrient();
    EXPECT_FLOAT_EQ(slide.hiddenPos.x, -360.0f - slide.Size().x / 2.0f);
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().x, slide.hiddenPos.x) << "a hidden panel jumps";
    slide.AnimToShowPanel(0.5f, false);
    Frames(40);
    ASSERT_TRUE(DevPanel::IsShown());
    PelluviaController::ScreenWidth = 1280.0f;
    panel.OnChangeOrient();
    Frames(40);
    EXPECT_EQ(slide.State(), State::Hidden);
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().x, -640.0f - slide.Size().x / 2.0f);
}

TEST_F(DevPanelTest, HidingThePanelPausesItAndStopsTheEncouragementTest)
{
    DevPanel& panel = Built();
    EXPECT_TRUE(panel.IsPaused());
    // The state is reported directly, without a slide, so the pausing is tested apart from the
    // animation. The Hidden report further down must also end the running encouragement test, put
    // the caption back and empty the label.
    panel.OnStatePanel(static_cast<int>(State::Shown));
    EXPECT_FALSE(panel.IsPaused());
    panel.OnClickTestEncouragements();
    EXPECT_TRUE(panel.EncouragementTestRunning());
    EXPECT_EQ(panel.EncouragementButton()->ButtonCaptionText(), u"Stop Test Encour");
    panel.OnStatePanel(static_cast<int>(State::Hidden));
    EXPECT_TRUE(panel.IsPaused());
    EXPECT_FALSE(panel.EncouragementTestRunning());
    EXPECT_EQ(panel.EncouragementButton()->ButtonCaptionText(), u"Test Encouragements");
    EXPECT_EQ(panel.EncouragementLabel()->Text(), u"");
}

} // namespace
