/*
 * Checks the old-style navigation bar: where it stands, how each mode arranges its five buttons,
 * and what a tap sets off. SetUp() switches to the old style and builds the bar on the fixture
 * lesson; a test then applies an arrangement and reads types, states and positions back through
 * the small helpers. A tap is left on a button by Click() and taken up by the bar on the next
 * frame, and the navigation requests it causes are read from requests->calls in order. Screen
 * size, settings and the bar itself are global state, so tests that alter them mid-way rebuild the
 * bar or put the values back.
 */
#include "player/Navigationbar.h"

#include "app/AppConfig.h"
#include "app/DeveloperBuild.h"
#include "app/ColorUtils.h"
#include "player/LessonNavigation.h"
#include "player/PauseMenuScript.h"
#include "settings/Settings.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using BT = ButtonTypes;

// The old-style bar built by the lesson scene's call, over the navigation fixture's lesson 12.
class NavigationbarTest : public PlayerNaviTest
{
protected:
    // The base SetUp comes first because it provides the lesson, scene and task used here. The
    // style flag and the colour theme are set before the bar is built. The text hint is what lets
    // the Task arrangement offer its question button.
    void SetUp() override
    {
        PlayerNaviTest::SetUp();
        PelluviaController::IsNewNavi = false;
        ColorUtils::UpdateColorTheme();
        task->simpleTextHint = u"Look at the picture";
        BuildBar();
    }

    // The bar as the lesson scene builds it.
    void BuildBar()
    {
        Navigationbar* built = Navigationbar::Instance();
        ASSERT_NE(built, nullptr);
        // The y given here is not where the bar ends up: the first test finds it at its own hidden
        // height, worked out from DefPosY() and its size.
        built->CreateObj(lesson, &lessonScene->GetObject(),
                         {0.0f, -PelluviaController::ScreenHeight, PelluviaController::naviBarPosZ});
        bar = built;
        // Makes this bar the one that other code finds through the controller.
        PelluviaController::_NavigationBar = *built;
    }

    void TearDown() override
    {
        // The bar is a singleton and hangs under the lesson scene, so it goes before the base
        // class takes the fixture down.
        Navigationbar::DestroyInstance();
        PlayerNaviTest::TearDown();
    }

    // A tap on button i, polled by the bar in the next frame.
    void Tap(int i)
    {
        bar->Button(i)->Click();
        driver.Steps(1, frame);
    }

    BT TypeOf(int i) const { return bar->Button(i)->ButtonType(); }
    bool Enabled(int i) const { return bar->Button(i)->Enabled(); }
    // Reads the button's own switch. The bar hides by moving off the screen, so a button of a
    // hidden bar still counts as shown.
    bool Shown(int i) const { return bar->Button(i)->GetObject().ActiveSelf(); }
    float Height() const { return bar->GetObject().LocalPosition().y; }

    Navigationbar* bar = nullptr;
};

TEST_F(NavigationbarTest, IsBuiltHiddenWithItsButtonsDisabledAndSpreadAcrossTheScreen)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float h = PelluviaController::NaviBarHeight();
    const float p = PelluviaController::padding;
    EXPECT_EQ(bar->GetObject().Parent(), &lessonScene->GetObject());
    EXPECT_FLOAT_EQ(bar->Size().x, W + p);
    EXPECT_FLOAT_EQ(bar->Size().y, h + PelluviaController::unsafeAreaBotHeight + p);
    // Positions count from the screen's centre, so this is the top of the visible strip. With H =
    // 720 and h = 100 it is 100 - 360 = -260.
    EXPECT_FLOAT_EQ(bar->DefPosY(), h - H / 2.0f);
    EXPECT_FALSE(bar->IsVisible());
    // The height h cancels out, leaving the bar below the screen by the unsafe area plus one and a
    // half paddings. With H = 720, h = 100, padding 10 and no unsafe area: -260 - 110 - 5 = -375,
    // which is 15 under the lower edge at -360.
    EXPECT_FLOAT_EQ(Height(), bar->DefPosY() - bar->Size().y - p / 2.0f);
    EXPECT_FLOAT_EQ(bar->GetObject().LocalPosition().z, PelluviaController::naviBarPosZ);

    const std::array<BT, 5> created = {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Forward};
    // A button takes 0.8 of the bar's height, which leaves a margin of 0.1 on either side. With W
    // = 1280 and h = 100, a is 80 and m is 10, so the outer buttons stand at -590 and 590, the
    // inner ones halfway to the centre at -295 and 295.
    const float a = h * 0.8f;
    const float m = (h - a) / 2.0f;
    const float x0 = a / 2.0f + m - W / 2.0f;
    const float x4 = W / 2.0f - m - a / 2.0f;
    const std::array<float, 5> xs = {x0, x0 / 2.0f, 0.0f, x4 / 2.0f, x4};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(TypeOf(i), created[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(Enabled(i));
        EXPECT_NEAR(bar->Button(i)->GetObject().LocalPosition().x, xs[static_cast<std::size_t>(i)], 0.01f);
        EXPECT_NEAR(bar->DefaultLocalPos(i).x, xs[static_cast<std::size_t>(i)], 0.01f);
    }
    EXPECT_EQ(bar->Button(2)->GetObject().Name(), "b_2");
    EXPECT_TRUE(bar->Button(4)->enabledInDeveloperMode());
    const CircleTimerScript* ring = bar->Button(4)->GetObject().GetComponentInChildren<CircleTimerScript>();
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring->TrackQuad(), nullptr) << "a countdown stands on its track";
    // The default forward position is that of the shown bar; the hint position follows button 1
    // wherever it is now.
    EXPECT_LT(bar->Button(4)->GetObject().Position().y, bar->FwdButtonDefPos().y);
    bar->ShowPanel(0.5f);
    // Holds straight after ShowPanel(), with no frame run, because this bar does not slide.
    EXPECT_EQ(bar->FwdButtonDefPos(), bar->Button(4)->GetObject().Position());
    EXPECT_EQ(bar->HintButtonPos(), bar->Button(1)->GetObject().Position());
    EXPECT_EQ(bar->HomeButtonDefPos(), bar->HintButtonPos());
}

// The 0.5 s passed to both calls has no effect on this bar: the heights are read without letting
// time pass. Hiding must return it to exactly the height it was built at.
TEST_F(NavigationbarTest, JumpsInAndOutAtOnce)
{
    const float hidden = Height();
    bar->ShowPanel(0.5f);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FLOAT_EQ(Height(), bar->DefPosY());
    bar->SetVisible(true);
    EXPECT_FLOAT_EQ(Height(), bar->DefPosY()) << "a second show does nothing";
    bar->HidePanel(0.5f);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FLOAT_EQ(Height(), hidden);
}

// -1: the case does not say. The current task (lesson 12's task 1) has a text hint and allows
// background music; there is no pause menu, viewed task or downloaded next lesson.
struct ArrangementCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work on
    // the bar they are given.
    void (*apply)(Navigationbar&);
    std::array<BT, 5> types;
    // 1 for enabled, 0 for disabled, -1 for not checked.
    std::array<int, 5> enabled;
    // Only 1 and 0 make sense here: the test compares with 1, so a -1 would be taken as hidden and
    // not skipped.
    std::array<int, 5> visible;
};

// Hidden buttons have their enabled state left open, since it cannot be seen. In NoTasks the first
// button turns into a second Home and the real Home is hidden. Forward in Task is open because the
// task decides about it.
const ArrangementCase arrangementCases[] = {
    {"Task",
     [](Navigationbar& b) { b.SetTaskMode(); },
     {BT::Backward, BT::Question, BT::Pause, BT::Music, BT::Forward},
     {1, 1, 0, 1, -1},
     {1, 1, 1, 1, 1}},
    {"LessonInfo",
     [](Navigationbar& b) { b.SetLessonInfoMode(); },
     {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Forward},
     {0, 1, 0, 0, 1},
     {1, 1, 1, 1, 1}},
    {"Result",
     [](Navigationbar& b) { b.SetResultMode(); },
     {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Rewind},
     {1, 1, 0, 0, 0},
     {1, 1, 1, 1, 1}},
    {"Video",
     [](Navigationbar& b) { b.SetMode(NaviMode::Video); },
     {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Forward},
     {1, -1, -1, -1, -1},
     {1, 0, 0, 0, 0}},
    {"NoTasks",
     [](Navigationbar& b) { b.SetMode(NaviMode::LInfo_NoTasks); },
     {BT::Home, BT::Home, BT::Pause, BT::Replay, BT::Rewind},
     {1, -1, -1, -1, 1},
     {1, 0, 0, 0, 1}},
    {"PauseMenuWithoutAMenuOrItsFlag",
     [](Navigationbar& b) { b.SetPauseMenuMode(); },
     {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Forward},
     {0, 0, 0, 0, 0},
     {1, 1, 1, 1, 1}},
    {"OtherModesDoNothing",
     [](Navigationbar& b)
     {
         // None of these three values arranges anything through SetMode(); the expected row is the
         // one the bar was built with. The task and result arrangements have their own calls.
         b.SetMode(NaviMode::Task);
         b.SetMode(NaviMode::Done);
         b.SetMode(NaviMode::LResult);
     },
     {BT::Backward, BT::Home, BT::Pause, BT::Replay, BT::Forward},
     {0, 0, 0, 0, 0},
     {1, 1, 1, 1, 1}},
};

TEST_F(NavigationbarTest, EachArrangementSetsTypesAndStates)
{
    for (const ArrangementCase& c : arrangementCases)
    {
        SCOPED_TRACE(c.name);
        // A new bar for each case: the last cases expect the row as built, which a bar arranged by
        // an earlier case would no longer have.
        Navigationbar::DestroyInstance();
        driver.Steps(1, frame);
        BuildBar();
        c.apply(*bar);
        Run(0.5);
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i);
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(TypeOf(i), c.types[k]);
            // Skips the cases marked -1.
            if (c.enabled[k] >= 0)
            {
                EXPECT_EQ(Enabled(i), c.enabled[k] == 1);
            }
            EXPECT_EQ(Shown(i), c.visible[k] == 1);
        }
    }
}

TEST_F(NavigationbarTest, TheResultArrangementWithoutTheNextLessonButtonSpreadsTheRest)
{
    AppConfig::hideRewindButton = true;
    bar->SetResultMode();
    // The flag counts while the arrangement is being set, so it can go back before the results are
    // read and does not reach later tests.
    AppConfig::hideRewindButton = false;
    EXPECT_FALSE(Shown(4));
    const float x0 = bar->Button(0)->GetObject().LocalPosition().x;
    const float x3 = bar->Button(3)->GetObject().LocalPosition().x;
    EXPECT_FLOAT_EQ(x3, bar->DefaultLocalPos(4).x);
    // Four buttons share the full width, so there are three gaps. With the outer places at -590
    // and 590 the step is about 393.3, which puts the middle two near -196.7 and 196.7.
    const float step = (x3 - x0) / 3.0f;
    EXPECT_NEAR(bar->Button(1)->GetObject().LocalPosition().x, x0 + step, 0.01f);
    EXPECT_NEAR(bar->Button(2)->GetObject().LocalPosition().x, x0 + 2.0f * step, 0.01f);
    // The hidden button keeps the type it was created with; in the full result arrangement it
    // would be Rewind.
    EXPECT_EQ(TypeOf(4), BT::Forward);
}

TEST_F(NavigationbarTest, EveryArrangementBringsHiddenAndMovedButtonsBack)
{
    struct Case
    {
        const char* name;
        // Puts the bar into an arrangement that hides or moves buttons, which the next one then
        // has to undo.
        void (*leave)(Navigationbar&);
    };
    const Case cases[] = {
        {"Video", [](Navigationbar& b) { b.SetMode(NaviMode::Video); }},
        {"NoTasks", [](Navigationbar& b) { b.SetMode(NaviMode::LInfo_NoTasks); }},
        {"ResultWithoutNextLesson",
         [](Navigationbar& b)
         {
             // Restored inside the lambda, because the result arrangement that may follow is
             // expected to show all five buttons.
             AppConfig::hideRewindButton = true;
             b.SetResultMode();
             AppConfig::hideRewindButton = false;
         }},
    };
    void (*const arrangements[])(Navigationbar&) = {
        [](Navigationbar& b) { b.SetTaskMode(); },
        [](Navigationbar& b) { b.SetLessonInfoMode(); },
        [](Navigationbar& b) { b.SetResultMode(); },
    };
    // Nine pairs run on one bar without a rebuild, so a button left hidden or out of place by an
    // earlier pair would show up in a later one.
    for (const Case& c : cases)
        for (auto arrange : arrangements)
        {
            SCOPED_TRACE(c.name);
            c.leave(*bar);
            arrange(*bar);
            for (int i = 0; i < 5; ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_TRUE(Shown(i));
                EXPECT_FLOAT_EQ(bar->Button(i)->GetObject().LocalPosition().x, bar->DefaultLocalPos(i).x);
            }
        }
}

TEST_F(NavigationbarTest, AfterDisablingUntilStableTheTaskArrangementComesOnceAfterTheDelay)
{
    bar->DisableButtonsUntilStable();
    EXPECT_TRUE(ButtonS::AllButtonsDisabled());
    // Asked for twice during the wait; a single pending arrangement must cover both.
    bar->SetTaskMode();
    bar->SetTaskMode();
    EXPECT_TRUE(bar->IsButtonsTaskPending());
    // Two limits are told apart here: at 1.4 s the general lock of 1 s is over, but the bar's own
    // 1.5 s is not. The 0.2 s that follow pass the second one.
    Run(1.4);
    EXPECT_FALSE(Enabled(0)) << "not before 1.5 s";
    EXPECT_FALSE(ButtonS::AllButtonsDisabled()) << "every other button is free after 1 s";
    Run(0.2);
    EXPECT_TRUE(Enabled(0));
    EXPECT_FALSE(bar->IsButtonsTaskPending());
    // The delay is used up by one arrangement, so the direct SetTaskMode() below enables the
    // buttons without waiting.
    EXPECT_FALSE(bar->EnableButtonsAfterTimeout());
    // The next one comes at once.
    bar->DisableAllButtons();
    bar->SetTaskMode();
    EXPECT_TRUE(Enabled(0));
}

TEST_F(NavigationbarTest, ThePauseMenuArrangementCancelsAPendingTaskArrangement)
{
    // With this flag the arrangement is set although no menu exists; without it the same call
    // leaves the bar as it was, as the case table expects.
    Settings::SetFlag(Settings::DisablePauseMenu, true);
    bar->DisableButtonsUntilStable();
    bar->SetTaskMode();
    bar->SetPauseMenuMode();
    EXPECT_FALSE(bar->IsButtonsTaskPending());
    // Longer than the 1.5 s delay, so a task arrangement that was still pending would have arrived
    // and turned buttons 1 and 3 into Question and Music.
    Run(2.0);
    EXPECT_EQ(TypeOf(2), BT::Play) << "the task arrangement never came";
    EXPECT_EQ(TypeOf(1), BT::Home);
    EXPECT_EQ(TypeOf(3), BT::Replay);
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(Enabled(i)) << i;
}

TEST_F(NavigationbarTest, ShowingTheSameTaskAgainMakesTheForwardButtonPulse)
{
    LessonNavigation& navigation = LessonNavigation::Instance();
    lesson->currentTaskIdx = 1;
    bar->SetTaskMode();
    EXPECT_FALSE(bar->ShouldForwardButtonDoPingPong());
    EXPECT_FALSE(bar->Button(4)->pingpongStatusLast);
    // Setting the task arrangement stores the task's index. The next call compares with it: 1
    // after 1 starts the pulse, 2 after 1 ends it.
    EXPECT_EQ(navigation.iTaskCurrentIdxLast, 1);
    bar->SetTaskMode();
    EXPECT_TRUE(bar->ShouldForwardButtonDoPingPong());
    EXPECT_TRUE(bar->Button(4)->pingpongStatusLast);
    lesson->currentTaskIdx = 2;
    bar->SetTaskMode();
    EXPECT_FALSE(bar->Button(4)->pingpongStatusLast);
}

TEST_F(NavigationbarTest, TheDonePanelModeEnlargesBackPauseAndForward)
{
    bar->SetTaskMode();
    bar->SetDonePanelMode(true);
    EXPECT_TRUE(bar->IsDoneMode());
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(3));
    struct Offset
    {
        int index;
        float dx;
        float dy;
    };
    // The outer buttons move 10 inwards and all three move 10 up as they grow. Taking a button 80
    // wide at -590 on a 1280 screen, 1.3 makes it 104 wide: unmoved it would reach -642, past the
    // edge at -640, while moved to -580 it ends at -632.
    for (const Offset& o : {Offset{0, 10.0f, 10.0f}, Offset{2, 0.0f, 10.0f}, Offset{4, -10.0f, 10.0f}})
    {
        SCOPED_TRACE(o.index);
        const engine::Object& obj = bar->Button(o.index)->GetObject();
        EXPECT_FLOAT_EQ(obj.LocalScale().x, 1.3f);
        // The default scale changes together with the present one.
        EXPECT_FLOAT_EQ(bar->Button(o.index)->ScaleDef(), 1.3f);
        EXPECT_FLOAT_EQ(obj.LocalPosition().x, bar->DefaultLocalPos(o.index).x + o.dx);
        EXPECT_FLOAT_EQ(obj.LocalPosition().y, bar->DefaultLocalPos(o.index).y + o.dy);
    }
    // The task arrangement leaves forward to the task, so it is the done mode that enables it
    // here.
    EXPECT_TRUE(Enabled(4));
    EXPECT_TRUE(bar->Button(4)->pingpongStatusLast);

    bar->SetDonePanelMode(false);
    EXPECT_FALSE(bar->IsDoneMode());
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(3));
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(bar->Button(i)->GetObject().LocalPosition().x, bar->DefaultLocalPos(i).x);
        EXPECT_FLOAT_EQ(bar->Button(i)->GetObject().LocalPosition().y, bar->DefaultLocalPos(i).y);
    }
}

// The done row's enlarged forward button stands under the right end of a story bar raised over
// the bar: in a wide and in a tall window it stays below the bar's caption button, so a tap on
// either button reaches that button.
TEST_F(NavigationbarTest, TheDoneRowStaysBelowARaisedStoryBarsCaptionButton)
{
    // These are shared static values, kept here and put back after the loop.
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    const bool wide = PelluviaController::landscape;
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(screen.x);
        PelluviaController::ScreenWidth = screen.x;
        PelluviaController::ScreenHeight = screen.y;
        PelluviaController::landscape = screen.x > screen.y;
        // The bar takes its size and place from the screen when it is built, so a new screen size
        // needs a new bar.
        Navigationbar::DestroyInstance();
        BuildBar();
        bar->SetVisible(true);
        bar->SetTaskMode();
        bar->SetDonePanelMode(true);
        const engine::Object& forward = bar->Button(4)->GetObject();
        // The collider's size is in the button's own units and has to be multiplied by the
        // enlarged scale; half of it above the centre gives the top edge. A collider 80 high
        // reaches 80 * 1.3 / 2 = 52 above the centre.
        const float forwardTop = forward.Position().y + forward.GetComponent<engine::BoxCollider>()->size.y *
                                                            forward.LocalScale().y / 2.0f;

        AnimStoryProgress* story = AnimStoryProgress::CreateInstance(lessonScene->GetObject(), false);
        ASSERT_NE(story, nullptr);
        story->Show(AnimStoryProgress::ShowMode::up);
        const engine::Object* caption = story->GetObject().FindChild("CCButton");
        ASSERT_NE(caption, nullptr);
        // Uses the height at which the story bar will rest, not its present one, so the test need
        // not wait for it to rise.
        const float captionBottom =
            lessonScene->GetObject().Position().y + story->RestingY(AnimStoryProgress::ShowMode::up) +
            caption->LocalPosition().y - caption->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        EXPECT_GT(captionBottom, forwardTop);
        // The button stays within a hair of the bar's visible strip.
        EXPECT_LT(caption->LocalPosition().y + caption->GetComponent<engine::BoxCollider>()->size.y / 2.0f,
                  0.1f * AnimStoryProgress::VisibleHeight());
        // Removed before the next screen size, which creates its own story bar.
        story->DestroyGO();
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    PelluviaController::landscape = wide;
}

struct NavigationbarTap
{
    BT type;
    // Matters to the pause button alone in this table: without a menu it does nothing, and with
    // the flag set it leads home.
    bool disablePauseMenu;
    // The exact calls expected, in order; an empty list means that the tap must ask for nothing.
    std::vector<std::string> requests;
};

const NavigationbarTap navigationbarTaps[] = {
    {BT::Forward, false, {"goForward"}},
    {BT::Backward, false, {"goBack"}},
    {BT::Home, false, {"goHome"}},
    {BT::Question, false, {"hintsPanel"}},
    {BT::Replay, false, {"replayDialog(-1)"}},
    {BT::Rewind, false, {"nextLesson"}},
    {BT::Settings, false, {"taskSettings"}},
    {BT::Pause, false, {}},
    {BT::Pause, true, {"goHome"}},
    {BT::Play, false, {}},
    // The new bar's own types do nothing here.
    {BT::ForwardBigBlu, false, {}},
    {BT::Ru, false, {}},
    {BT::Up, false, {}},
};

TEST_F(NavigationbarTest, APolledTapRunsTheDefaultActionOfTheTypeShown)
{
    bar->SetTaskMode();
    for (const NavigationbarTap& c : navigationbarTaps)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        Settings::SetFlag(Settings::DisablePauseMenu, c.disablePauseMenu);
        requests->calls.clear();
        // Set again for each case, because some of the taps leave the done mode and the check
        // below needs it on beforehand.
        bar->SetDonePanelMode(true);
        // Button 0 serves for every type: a tap is dispatched by type, not by index.
        bar->Button(0)->ButtonType(c.type);
        // Keeps this tap apart from the one of the case before; the other tests leave the same 0.6
        // s between taps.
        Run(0.6);
        Tap(0);
        EXPECT_EQ(requests->calls, c.requests);
        // Depends on the type alone: a pause tap leaves the done mode even where it sends no
        // request.
        const bool leavesDoneMode = c.type == BT::Forward || c.type == BT::Backward || c.type == BT::Pause;
        EXPECT_EQ(bar->IsDoneMode(), !leavesDoneMode);
    }
}

TEST_F(NavigationbarTest, WhileThePauseMenuIsOpenItOwnsTheArrangement)
{
    PauseMenuScript& menu = lessonScene->GetObject().AddComponent<PauseMenuScript>();
    PelluviaController::pauseMenuScript = menu;
    // Counts as open from here on, so the task arrangement that follows must be ignored and button
    // 1 stays Home instead of becoming Question.
    menu.isHidden = false;
    bar->SetTaskMode();
    Run(0.5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Enabled(i)) << "untouched while the menu is open: " << i;
    EXPECT_EQ(TypeOf(1), BT::Home);

    menu.isHidden = true;
    bar->SetTaskMode();
    Run(0.6);
    EXPECT_TRUE(Enabled(2)) << "pause is offered while a menu exists";
    Tap(2);
    EXPECT_EQ(requests->calls, std::vector<std::string>{"pauseMenu(1)"});
    EXPECT_TRUE(menu._pause);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(bar->Button(i)->IsPaused()) << i;
    // Only the first three are checked for being disabled, although all five must be paused.
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(Enabled(i)) << i;

    // The menu opened: it hands the bar back its play button.
    menu.isHidden = false;
    // The test plays the menu's part: it ends the pause, asks for the menu's arrangement, and then
    // enables the play button through a separate call.
    bar->SetPause(false);
    EXPECT_FALSE(menu._pause);
    bar->SetPauseMenuMode();
    bar->EnablePlayButton();
    EXPECT_EQ(TypeOf(2), BT::Play);
    Run(0.6);
    Tap(2);
    EXPECT_EQ(requests->calls.back(), "pauseMenu(0)");
    // The controller's handle is global while the menu belongs to this test's scene, so it is
    // emptied at the end.
    PelluviaController::pauseMenuScript = {};
}

TEST_F(NavigationbarTest, TheSubscriberIsCalledAndTheDefaultActionAlwaysFollows)
{
    bar->SetTaskMode();
    // The task arrangement leaves forward to the task; the task enables it.
    bar->EnableFwdButton(true);
    Run(0.6);
    engine::Object& owner = driver.world.CreateObject("Video");
    std::vector<BT> seen;
    bar->SubscribeOnNaviButtons(
        owner, [&](BT type) { seen.push_back(type); }, true);
    // One tap must reach the subscriber and still send the default request; the subscriber does
    // not replace it.
    Tap(4);
    EXPECT_EQ(seen, std::vector<BT>{BT::Forward});
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goForward"});
    bar->UnsubscribeOnNaviButtons();
    Run(0.6);
    Tap(0);
    // The tap on the back button came after unsubscribing, so the list stays at one entry.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(NavigationbarTest, ATapWhileTheLoadingIndicatorShowsIsDropped)
{
    bar->SetLessonInfoMode();
    engine::Object& shell = driver.world.CreateObject("Shell");
    // Answers the bar's question whether the indicator shows by setting the flag it is passed. The
    // answer lasts as long as the shell object that owns the subscription.
    LoadingIndicatorQuery::activeAsked.Subscribe(shell, [](bool& active) { active = true; });
    Tap(4);
    EXPECT_TRUE(requests->calls.empty());
    // Ends the subscription, so the indicator counts as gone. The frames that follow would bring
    // out a tap that had only been put off.
    driver.world.DestroyImmediate(shell);
    driver.Steps(2, frame);
    EXPECT_TRUE(requests->calls.empty()) << "the tap is not kept for later";
    Run(0.6);
    Tap(4);
    // Exactly one entry: the new tap works and the dropped one has not been added to it.
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goForward"});
}

TEST_F(NavigationbarTest, TheMusicButtonTogglesTheStoredPreference)
{
    // The preference is stored outside the bar, so the test starts it from a known value before
    // button 3 turns it off and on again.
    Settings::SetMusicOn(true);
    bar->SetTaskMode();
    Tap(3);
    EXPECT_FALSE(Settings::MusicOn());
    EXPECT_FALSE(bar->Button(3)->IsOnLook());
    Run(0.6);
    Tap(3);
    EXPECT_TRUE(Settings::MusicOn());
    EXPECT_TRUE(bar->Button(3)->IsOnLook());
    EXPECT_EQ(requests->calls, (std::vector<std::string>{"music(0)", "music(1)"}));
}

// A press on the pause button held for `seconds` through the simulated pointer.
struct PressCase
{
    const char* name;
    bool developerMode;
    // Time the button stays down after the frame in which the press begins.
    double seconds;
    // What a developer build should do; in other builds the console must stay closed in each case.
    bool opens;
};

// The times lie on both sides of the 2 s limit: 1.9 s must not open the console and 2.2 s must.
// The last case is held well beyond it, so that only the missing developer mode can keep it shut.
const PressCase pressCases[] = {
    {"LongInDeveloperMode", true, 2.2, true},
    {"TwoSecondsAtMost", true, 1.9, false},
    {"OutsideDeveloperMode", false, 3.0, false},
};

TEST_F(NavigationbarTest, ALongPressOnPauseOpensTheLogConsoleOnlyInDeveloperMode)
{
    // The app's camera stands in front of the bar's depth.
    PelluviaController::mainCamera.Get()->GetObject().SetLocalPosition({0.0f, 0.0f, -1000.0f});
    // The bar must be on the screen, since the press is found by its position and not by calling
    // the button.
    bar->ShowPanel(0.0f);
    int opened = 0;
    engine::Object& console = driver.world.CreateObject("Console");
    TaskScreenEvents::logConsoleRequested.Subscribe(console, [&] { ++opened; });
    InputS::SetSimulationMode(true);
    for (const PressCase& c : pressCases)
    {
        SCOPED_TRACE(c.name);
        opened = 0;
        Settings::SetDeveloperMode(c.developerMode);
        const engine::Vec3 at = bar->Button(2)->GetObject().Position();
        InputS::SetMousePosition({at.x, at.y});
        // The down signal lasts a single frame, as with a real press. The button then counts as
        // held until the up signal, which is given for one frame too.
        InputS::SetMouseButtonDown(0, true);
        driver.Steps(1, frame);
        InputS::SetMouseButtonDown(0, false);
        // A release build has no developer mode to open it in.
        EXPECT_EQ(bar->IsConsolePressRunning(), c.developerMode && kDeveloperBuild);
        Run(c.seconds);
        InputS::SetMouseButtonUp(0, true);
        driver.Steps(1, frame);
        InputS::SetMouseButtonUp(0, false);
        // The && binds before the ?:, so 1 is expected only when the case opens and the build is a
        // developer one.
        EXPECT_EQ(opened, c.opens && kDeveloperBuild ? 1 : 0);
        EXPECT_FALSE(bar->IsConsolePressRunning());
    }
    Settings::SetDeveloperMode(false);
}

TEST_F(NavigationbarTest, TheLessonSceneGetsTheOldBarOnlyInTheOldStyle)
{
    engine::Object& wiring = driver.world.CreateObject("Wiring");
    Navigationbar::Connect(wiring);
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew);
        PelluviaController::IsNewNavi = isNew;
        engine::Handle<INaviBar> asked;
        LessonPlayerEvents::naviBarBuildAsked.Raise(*lesson, lessonScene->GetObject(), asked);
        // In the old style the bar already standing under this scene is handed back, not a new
        // one. In the new style the handle must stay empty.
        EXPECT_EQ(asked.Get(), isNew ? nullptr : static_cast<INaviBar*>(bar));
    }
    // A bar left under another scene is replaced.
    PelluviaController::IsNewNavi = false;
    // A different parent is what makes the existing bar unfit. The style flag had to be reset
    // first, because the loop ends with the new style on.
    engine::Object& other = driver.world.CreateObject("OtherScene");
    engine::Handle<INaviBar> asked;
    LessonPlayerEvents::naviBarBuildAsked.Raise(*lesson, other, asked);
    ASSERT_TRUE(asked.Get());
    EXPECT_NE(asked.Get(), static_cast<INaviBar*>(bar));
    // The former bar is gone, so the fixture's pointer has to be taken again before it is used.
    bar = Navigationbar::Instance();
    EXPECT_EQ(asked.Get(), static_cast<INaviBar*>(bar));
}

} // namespace
} // namespace pelluvia::test
