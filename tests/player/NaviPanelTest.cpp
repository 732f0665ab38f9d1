/*
 * Drives the pull-down task panel and checks its state, place, thumbnail strip, input and
 * analytics. Most tests take the panel from Panel(), which initialises the singleton under the
 * lesson scene and then calls it directly; the first two build and steer it through the global
 * request events instead. Slides advance with simulated time, so a test calls ShowPanel or
 * HidePanel, lets Run() pass some seconds, and then reads State(). A 0.5 s slide is given 0.6 s or
 * more before its rest state is asserted, and a much shorter run catches it in motion.
 */
#include "player/NaviPanel.h"

#include "platform/AnalyticsClient.h"
#include "player/LessonPlayerEvents.h"
#include "player/RewardSequenceEvents.h"
#include "player/ThumbnailsScrollingWidget.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace pelluvia::test
{
namespace
{

using State = DraggingHandler::StateOfShow;

class NaviPanelTest : public PlayerNaviTest
{
protected:
    // Initialises on each call, with no task screen and a zero place. Calling it again in one test
    // re-initialises the same singleton, which TheLessonScreensReportNoTask relies on. A test that
    // needs a global flag during the build must set it before calling this.
    NaviPanel& Panel()
    {
        NaviPanel* panel = NaviPanel::Instance();
        EXPECT_NE(panel, nullptr);
        panel->InitPanelObj(&lessonScene->GetObject(), nullptr, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
        return *panel;
    }

    // Keeps the recorded order, so back() is the latest event. The result points at the client's
    // own records, not copies, so read it before letting the panel run on.
    static std::vector<const AnalyticsClient::Event*> EventsNamed(const std::string& name)
    {
        std::vector<const AnalyticsClient::Event*> found;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == name) found.push_back(&event);
        return found;
    }

    // A missing property gives "(none)", which differs from the empty taskType that the result
    // screen is expected to report. A property that exists but holds a number makes std::get
    // throw, which fails the test.
    static std::string Text(const AnalyticsClient::Event& event, const std::string& key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key) return std::get<std::string>(value);
        return "(none)";
    }

    // The -1.0 for a missing property fails both uses below: it is not greater than 0 and not near
    // 3.
    static double Number(const AnalyticsClient::Event& event, const std::string& key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key) return std::get<double>(value);
        return -1.0;
    }
};

// The scene, the navigation and the reward sequence reach the panel only through their
// requests: built once, asked about, slid in and out, told the panel's place, and its state
// changes reported back.
TEST_F(NaviPanelTest, ThePlayersRequestsReachThePanel)
{
    // A new state is raised on each call, so an answer from an earlier call cannot linger in it
    // and hide a listener that did not respond.
    const auto ask = []
    {
        LessonPlayerEvents::NaviPanelState state;
        LessonPlayerEvents::naviPanelAsked.Raise(state);
        return state;
    };
    EXPECT_FALSE(ask().exists);
    RewardSequenceEvents::NaviPanelPlace place;
    RewardSequenceEvents::naviPanelPlaceAsked.Raise(place);
    EXPECT_EQ(place.panelObject, nullptr) << "no panel, no place";
    // With no panel built this must do nothing, and it must not be remembered either: the panel
    // built next still reports that it is not shown.
    RewardSequenceEvents::naviPanelShowRequested.Raise(0.5f);

    LessonPlayerEvents::naviPanelBuildRequested.Raise(lessonScene->GetObject(), nullptr);
    NaviPanel* panel = NaviPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsBuilt());
    LessonPlayerEvents::naviPanelBuildRequested.Raise(lessonScene->GetObject(), nullptr);
    EXPECT_EQ(NaviPanel::Instance(), panel) << "built only when none exists";
    EXPECT_TRUE(ask().exists);
    EXPECT_FALSE(ask().shown);

    // Subscribed after the build, so the list holds just the changes of the slide. The exact
    // comparison below also catches a state that is reported twice.
    std::vector<State> states;
    RewardSequenceEvents::naviPanelStateChanged.Subscribe(*lessonScene,
                                                          [&](State st) { states.push_back(st); });
    RewardSequenceEvents::naviPanelShowRequested.Raise(0.5f);
    Run(1.0);
    EXPECT_TRUE(ask().shown);
    EXPECT_EQ(states, (std::vector<State>{State::Showing, State::Shown}));
    // The same struct that came back with a null panel before the build is filled in now.
    RewardSequenceEvents::naviPanelPlaceAsked.Raise(place);
    EXPECT_EQ(place.panelObject, &panel->GetObject());
    EXPECT_FLOAT_EQ(place.height, DraggablePanel::panelHeight);

    // Input changes take effect on a later frame, so time must pass before the flag is read.
    LessonPlayerEvents::naviPanelInputRequested.Raise(false);
    Run(0.5);
    EXPECT_FALSE(panel->IsEnabledInputNow());
    LessonPlayerEvents::naviPanelInputRequested.Raise(true);
    Run(0.5);
    EXPECT_TRUE(panel->IsEnabledInputNow());

    bool resumed = false;
    panel->SubscribeOnHiddenPanelEvent(*lessonScene, [&] { resumed = true; });
    // The handler is cleared after it was subscribed and before the hide begins. The hide then
    // runs to its end, so a handler still attached would have set the flag.
    LessonPlayerEvents::naviPanelHiddenHandlerClearRequested.Raise();
    LessonPlayerEvents::naviPanelHideRequested.Raise(0.5f);
    Run(1.0);
    EXPECT_EQ(panel->State(), State::Hidden);
    EXPECT_FALSE(resumed) << "the cleared handler is not called";

    RewardSequenceEvents::naviPanelDestroyRequested.Raise();
    // IsInstance() asks without creating. Instance() would not do here, since Panel() gets a panel
    // from it where none was built before.
    EXPECT_FALSE(NaviPanel::IsInstance());
    EXPECT_FALSE(ask().exists);
}

// A task screen set in the new navigation hears from the pull-down panel when the child puts it
// away: a done task brings its done panel back up then, an unfinished one does not.
TEST_F(NaviPanelTest, PuttingThePanelAwayBringsBackTheDonePanelOfADoneTask)
{
    NaviPanel::Connect(*lessonScene);
    LessonPlayerEvents::naviPanelBuildRequested.Raise(lessonScene->GetObject(), nullptr);
    ASSERT_TRUE(NaviPanel::IsInstance());
    TaskScript::newDoneButtonStyle = true;
    int donePanels = 0;
    TaskScreenEvents::donePanelShowRequested.Subscribe(
        *requests, [&](TaskScript&, const TaskScreenEvents::DonePanelRequest&) { ++donePanels; });
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    // Each slide lasts 0.5 s and gets 1 s, so the panel rests before the next request and before
    // the count is read.
    const auto openAndClose = [this]
    {
        RewardSequenceEvents::naviPanelShowRequested.Raise(0.5f);
        Run(1.0);
        LessonPlayerEvents::naviPanelHideRequested.Raise(0.5f);
        Run(1.0);
    };
    openAndClose();
    EXPECT_EQ(donePanels, 0) << "the task is not done";
    // The status is the one thing that changes between the two rounds, so the count going from 0
    // to 1 comes from it alone.
    probe.currStatus = TaskResult::Status::Done;
    openAndClose();
    EXPECT_EQ(donePanels, 1);
}

// A show or hide asked for while the panel slides turns it round at once.
TEST_F(NaviPanelTest, ASecondOpenOrCloseWhileItSlidesTurnsItRound)
{
    NaviPanel& panel = Panel();
    EXPECT_EQ(panel.State(), State::Hidden);
    panel.ShowPanel(0.5f);
    // A fifth of the slide: far enough to have left the hidden place, too early to arrive.
    Run(0.1);
    EXPECT_EQ(panel.State(), State::Showing);
    panel.HidePanel(0.5f);
    // Read without running a frame, because the state must turn inside the HidePanel call and not
    // when the first slide ends.
    EXPECT_EQ(panel.State(), State::Hiding);
    Run(0.6);
    EXPECT_EQ(panel.State(), State::Hidden);
    // The turned slide must end on the exact hidden place, not on the point where it was
    // interrupted.
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().y, panel.hiddenPos.y);

    // The same in the other direction: a finished show, a hide cut off after 0.1 s, and a show
    // that must end on the shown place.
    panel.ShowPanel(0.5f);
    Run(0.6);
    panel.HidePanel(0.5f);
    Run(0.1);
    EXPECT_EQ(panel.State(), State::Hiding);
    panel.ShowPanel(0.5f);
    EXPECT_EQ(panel.State(), State::Showing);
    Run(0.6);
    EXPECT_EQ(panel.State(), State::Shown);
    EXPECT_FLOAT_EQ(panel.GetObject().LocalPosition().y, panel.shownPos.y);
}

// The put-away panel's thumbnail strip is off, so a screen waiting under it walks and draws none
// of its cards; it is on from the first frame the panel leaves its hidden place, by a slide or a
// drag, until the panel rests there again.
TEST_F(NaviPanelTest, ThePutAwayPanelSwitchesItsThumbnailStripOff)
{
    NaviPanel& panel = Panel();
    ASSERT_NE(ThumbnailsWidgetBase::Current(), nullptr);
    // ActiveInHierarchy() is also false when a parent is switched off, so the checks hold whether
    // the strip itself or something above it is turned off.
    const engine::Object& strip = ThumbnailsWidgetBase::Current()->GetObject();
    Run(0.1);
    EXPECT_FALSE(strip.ActiveInHierarchy()) << "hidden at rest";

    panel.ShowPanel(0.5f);
    // Kept very short on purpose: the strip must be on as soon as the panel starts to move, not
    // when it arrives.
    Run(0.02);
    EXPECT_EQ(panel.State(), State::Showing);
    EXPECT_TRUE(strip.ActiveInHierarchy()) << "sliding in";
    Run(0.6);
    EXPECT_EQ(panel.State(), State::Shown);
    EXPECT_TRUE(strip.ActiveInHierarchy());
    panel.HidePanel(0.5f);
    Run(0.1);
    EXPECT_TRUE(strip.ActiveInHierarchy()) << "sliding out";
    Run(0.6);
    EXPECT_EQ(panel.State(), State::Hidden);
    EXPECT_FALSE(strip.ActiveInHierarchy()) << "put away again";

    // A finger pulling the panel up moves it off its hidden place before any slide.
    panel.GetObject().SetLocalPosition(panel.hiddenPos + engine::Vec3(0.0f, 10.0f, 0.0f));
    // No show was asked for here, so the strip has to follow the panel's position and not its
    // state alone.
    Run(0.02);
    EXPECT_TRUE(strip.ActiveInHierarchy()) << "dragged off its place";
}

TEST_F(NaviPanelTest, ThePanelStandsOnTheBarWhenShown)
{
    NaviPanel& panel = Panel();
    const float H = PelluviaController::ScreenHeight;
    // Reads as half the panel's height, with positions measured from the screen's centre. For a
    // height of 720 and a bar of 100, t is 180 and the shown y is 100 + 180 - 360 = -80. The
    // panel's lower edge is then at -260, which is the top of the bar.
    const float t = H / 4.0f;
    EXPECT_FLOAT_EQ(panel.shownPos.y, PelluviaController::NaviBarHeight() + t - H / 2.0f);
    EXPECT_FLOAT_EQ(panel.hiddenPos.y, -H / 2.0f - t - PelluviaController::padding);
    EXPECT_FLOAT_EQ(panel.shownPos.z, PelluviaController::donePanelPosZ);
    EXPECT_EQ(panel.NameForDrag(), "NaviPanelObj");
    ASSERT_NE(ThumbnailsWidgetBase::Current(), nullptr);
    // Parent() returns a pointer and [0] merely dereferences it, so this compares the strip's
    // direct parent with the panel, not a first child.
    EXPECT_EQ(&ThumbnailsWidgetBase::Current()->GetObject().Parent()[0], &panel.GetObject());
    EXPECT_FLOAT_EQ(ThumbnailsWidgetBase::Current()->GetObject().LocalPosition().y,
                    -7.0f * PelluviaController::padding);
}

TEST_F(NaviPanelTest, TheEventsTellWhenThePanelWasOpenAndForHowLong)
{
    NaviPanel& panel = Panel();
    // Put up without its slide, so it hides before it was ever fully shown.
    panel.SetPanelShown(true);
    panel.HidePanel(0.5f);
    Run(1.0);
    // The hide has to be complete here, otherwise an empty list would only mean that the event had
    // not come yet.
    ASSERT_EQ(panel.State(), State::Hidden);
    EXPECT_TRUE(EventsNamed("naviPanelHidden").empty()) << "no hidden event before a shown one";
    panel.ShowPanel(0.5f);
    Run(1.0);
    const auto shown = EventsNamed("naviPanelShown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Text(*shown[0], "lessonID"), "12");
    EXPECT_EQ(Text(*shown[0], "taskID"), "1");
    EXPECT_EQ(Text(*shown[0], "taskType"), "choose_answers");
    EXPECT_GT(Number(*shown[0], "menuTimeActive"), 0.0);
    Run(2.0);
    panel.HidePanel(0.5f);
    Run(1.0);
    const auto hidden = EventsNamed("naviPanelHidden");
    ASSERT_EQ(hidden.size(), 1u);
    // Fully shown 0.5 s after the show began, fully hidden 0.5 s after the hide: 0.5 + 2 + 0.5 s.
    EXPECT_NEAR(Number(*hidden[0], "menuTimeOpen"), 3.0, 0.1);
}

// The information screen reports taskID "0" under the label "resultsScreen"; the result screen's
// index names no task, so it reports "0" and no type.
TEST_F(NaviPanelTest, TheLessonScreensReportNoTask)
{
    // Both indexes must report task "0"; the type label is what tells them apart.
    struct Case
    {
        int taskIdx;
        const char* type;
    };
    for (const Case& c : {Case{-1, "resultsScreen"}, Case{NaviRequests::resultScreenTaskIdx, ""}})
    {
        SCOPED_TRACE(c.type);
        lesson->currentTaskIdx = c.taskIdx;
        NaviPanel& panel = Panel();
        panel.ShowPanel(0.5f);
        Run(1.0);
        const auto shown = EventsNamed("naviPanelShown");
        // Events pile up over the two passes, so the second pass finds two and must look at the
        // last one.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(Text(*shown.back(), "taskID"), "0");
        EXPECT_EQ(Text(*shown.back(), "taskType"), c.type);
        // Puts the panel away at once, so the next pass opens it from rest and records a shown
        // event of its own.
        panel.HidePanel(0.0f);
        Run(0.5);
    }
}

TEST_F(NaviPanelTest, ASecondBuildKeepsThePanelAndTakesTheNewTaskScreen)
{
    NaviPanel& panel = Panel();
    // An unchanged body pointer shows that the second initialisation did not build the panel's
    // contents again, while the task screen goes from null to the probe.
    const engine::Object* body = panel.PanelBody();
    ProbeTaskScript& probe = AddProbe(0.0f);
    panel.InitPanelObj(&lessonScene->GetObject(), &probe, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(panel.PanelBody(), body);
    EXPECT_EQ(panel.CurrentTaskScreen(), &probe);
    EXPECT_EQ(panel.GetObject().Parent(), &lessonScene->GetObject());
}

TEST_F(NaviPanelTest, TheOldNavigationGivesAQuietOverlay)
{
    // Set before Panel(), because the build decides whether the swipe handler is made.
    PelluviaController::IsNewNavi = false;
    NaviPanel& panel = Panel();
    EXPECT_EQ(panel.GetObject().FindChild("SwipeHandler"), nullptr);
    panel.ShowPanel(0.5f);
    Run(1.0);
    panel.HidePanel(0.5f);
    Run(1.0);
    EXPECT_TRUE(EventsNamed("naviPanelShown").empty());
    EXPECT_TRUE(EventsNamed("naviPanelHidden").empty());
    EXPECT_TRUE(panel.IsEnabledInputNow()) << "the old panel never switches its input off";
    EXPECT_FALSE(requests->Has("hideDonePanel"));
}

TEST_F(NaviPanelTest, ShowingThePanelSlidesTheDonePanelOut)
{
    NaviPanel& panel = Panel();
    panel.ShowPanel(0.5f);
    // Checked without running a frame: the request goes out within the ShowPanel call, not at the
    // end of the slide.
    EXPECT_TRUE(requests->Has("hideDonePanel"));
}

TEST_F(NaviPanelTest, HiddenInputGoesOffAFrameLaterAndTheCollidersWithIt)
{
    NaviPanel& panel = Panel();
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    panel.ShowPanel(0.0f);
    Run(0.2);
    panel.EnabledInput(true);
    driver.Step(frame);
    // Input must really be on first, or the checks for it being off below would prove nothing.
    ASSERT_TRUE(strip->IsEnabledInput());
    EXPECT_TRUE(panel.Collider2d()->Enabled());
    panel.HidePanel(0.0f);
    // The collider is checked 0.05 s after the hide, the input flags only after a further 0.1 s,
    // which leaves room for the later frame on which they change.
    Run(0.05);
    EXPECT_FALSE(panel.Collider2d()->Enabled());
    Run(0.1);
    EXPECT_FALSE(strip->IsEnabledInput());
    EXPECT_FALSE(panel.IsEnabledInputNow());
}

TEST_F(NaviPanelTest, ClosingOnTheCurrentTaskWaitsWhenAnotherCardIsSelected)
{
    NaviPanel& panel = Panel();
    panel.ShowPanel(0.0f);
    Run(0.2);
    // An unchecked cast: it holds only while the strip in use is a ThumbnailsScrollingWidget.
    auto* strip = static_cast<ThumbnailsScrollingWidget*>(ThumbnailsWidgetBase::Current());
    ASSERT_EQ(strip->CurrentSelectedIdx(), 1);

    panel.GoToSelectedTask(-1);
    Run(0.05);
    EXPECT_EQ(panel.State(), State::Hiding) << "the selected card is the current task's: at once";
    Run(1.0);

    panel.ShowPanel(0.0f);
    Run(0.2);
    // Moves the selection to card 2 while the lesson stays on task 1, so that the two differ.
    strip->SetSelectionEffect(2, true);
    strip->GoToNextItem();
    Run(1.0);
    ASSERT_EQ(strip->CurrentSelectedIdx(), 2);
    panel.GoToSelectedTask(0);
    Run(0.5);
    EXPECT_EQ(panel.State(), State::Shown) << "another card: the strip first goes back";
    Run(0.6);
    // The wait ends between 0.5 s and 1.1 s after the call. By now the panel may be sliding or
    // already hidden, so the check only rules out Shown.
    EXPECT_NE(panel.State(), State::Shown);
    Run(1.0);
    EXPECT_EQ(strip->CurrentSelectedIdx(), 1);
}

} // namespace
} // namespace pelluvia::test
