/*
 * Drives the player's navigation bar through its modes, taps and relayouts, and reads back what
 * its five buttons show and which requests reach the player. A test usually brings the bar to rest
 * in a mode, taps a button by index and compares the texts recorded in requests->calls, which keep
 * the order in which they came. Icon swaps and slides take simulated time, so a test runs the
 * world forward before it judges a finished look and leaves that out when it wants the state in
 * between. The bar also depends on shared statics such as the controller's fields, the music
 * setting and the task screen events, so these are set before the mode that reads them.
 */
#include "player/NaviBar.h"

#include "app/AppConfig.h"
#include "content/BibleVerse.h"
#include "player/PlayerWiring.h"
#include "player/ThumbnailsScrollingWidget.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/DoneButton.h"
#include "settings/Settings.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/LoadingIndicatorQuery.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <array>

namespace pelluvia::test
{
namespace
{

using BT = ButtonTypes;

class NaviBarTest : public PlayerNaviTest
{
protected:
    // The bar shown and in a mode, its slides and icon swaps finished.
    NaviBar& Ready(NaviMode mode)
    {
        // The bar is shown with no slide time before the mode is applied, and the second of steps
        // afterwards outlasts the icon swaps. Calling this again works on the bar already in use,
        // so references from an earlier call stay good until DestroyInstance.
        NaviBar& bar = Bar();
        bar.ShowPanel(0.0f);
        bar.ButtonsMode(mode);
        Run(1.0);
        return bar;
    }

    // Buttons are counted from the left: 0 is the left end of the bar and 4 the right end.
    static BT TypeOf(const NaviBar& bar, int i) { return bar.Button(i)->ButtonType(); }
    // A hidden button has its body's renderer off.
    static bool Shown(const ButtonS_UI& button) { return button.ButtonSprite()->Enabled(); }
};

// -1: the case does not say.
struct ModeCase
{
    const char* name;
    NaviMode mode;
    std::array<BT, 5> types;
    // 1 expects an enabled button, 0 a disabled one, and -1 skips the check. In Video, for
    // instance, buttons 1 and 3 are -1 because they are hidden there.
    std::array<int, 5> enabled;
    // This array takes no -1: the test compares each entry with 1 outright, so any other value
    // expects a hidden button.
    std::array<int, 5> visible;
    // 1 expects the arrow to point up, 0 expects it turned down as in Pause, and -1 skips the
    // check.
    int upFirst;
};

// Without a task screen, a viewed task, a strip or a downloaded next lesson.
const ModeCase modeCases[] = {
    {"None",
     NaviMode::None,
     {BT::Backward, BT::Question, BT::Group, BT::Music, BT::Forward},
     {-1, 1, 1, 1, -1},
     {1, 1, 1, 1, 1},
     -1},
    {"Task",
     NaviMode::Task,
     {BT::Backward, BT::Question, BT::Up, BT::Music, BT::Forward},
     {1, 0, 1, 1, 1},
     {1, 1, 1, 1, 1},
     1},
    {"Pause",
     NaviMode::Pause,
     {BT::Backward, BT::Home, BT::Up, BT::Replay, BT::Forward},
     {0, 1, 1, 0, 0},
     {1, 1, 1, 1, 1},
     0},
    {"DoneQ",
     NaviMode::DoneQ,
     {BT::Backward, BT::Question, BT::Group, BT::Music, BT::Forward},
     {1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1},
     1},
    {"Done",
     NaviMode::Done,
     {BT::Backward, BT::Replay, BT::Up, BT::Music, BT::ForwardBigBlu},
     {1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1},
     1},
    {"LResult",
     NaviMode::LResult,
     {BT::Backward, BT::Home, BT::Up, BT::Replay, BT::Rewind},
     {1, 1, 1, 0, 0},
     {1, 1, 1, 1, 1},
     1},
    {"LInfo",
     NaviMode::LInfo,
     {BT::Backward, BT::Home, BT::Up, BT::Replay, BT::Forward},
     {0, 1, 1, 0, 1},
     {1, 1, 1, 1, 1},
     1},
    {"Video",
     NaviMode::Video,
     {BT::Backward, BT::Question, BT::Home, BT::Music, BT::Info},
     {1, -1, 1, -1, 1},
     {1, 0, 1, 0, 1},
     -1},
    {"LInfo_NoTasks",
     NaviMode::LInfo_NoTasks,
     {BT::Home, BT::Question, BT::Up, BT::Music, BT::Rewind},
     {1, -1, -1, -1, 1},
     {1, 0, 0, 0, 1},
     -1},
};

// The rows share one test, so from the second row on each mode is entered from the mode of the row
// above. Changing the order of the table changes which transitions are covered.
TEST_F(NaviBarTest, EachModeArrangesTheFiveButtons)
{
    for (const ModeCase& c : modeCases)
    {
        SCOPED_TRACE(c.name);
        NaviBar& bar = Ready(c.mode);
        EXPECT_EQ(bar.ButtonsMode(), c.mode);
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i);
            const ButtonS_UI& button = *bar.Button(i);
            EXPECT_EQ(button.ButtonType(), c.types[static_cast<std::size_t>(i)]);
            if (c.enabled[static_cast<std::size_t>(i)] >= 0)
            {
                EXPECT_EQ(button.Enabled(), c.enabled[static_cast<std::size_t>(i)] == 1);
            }
            EXPECT_EQ(Shown(button), c.visible[static_cast<std::size_t>(i)] == 1);
        }
        if (c.upFirst >= 0)
        {
            EXPECT_EQ(bar.IsUpArrowFirst(), c.upFirst == 1);
        }
    }
}

// The done button slides in for the done question, with its click counting again, and out for
// every other arrangement; one that is on its way out is not called back by the question.
TEST_F(NaviBarTest, TheDoneButtonSlidesInForTheDoneQuestionOnly)
{
    using State = DraggingHandler::StateOfShow;
    DoneButton* done =
        DoneButton::CreateNewObj("DoneButton", PelluviaController::objectsTrf.Get(), {400.0f, 64.0f},
                                 {400.0f, -300.0f, -610.0f}, {900.0f, -300.0f, -610.0f}, false);
    ASSERT_TRUE(done);
    PelluviaController::_DoneButton = *done;
    // Set beforehand so that the later check proves that DoneQ clears the flag, not merely that it
    // was never set.
    done->isDoneButtonClick = true;
    Ready(NaviMode::DoneQ);
    EXPECT_EQ(done->State(), State::Shown);
    EXPECT_FALSE(done->isDoneButtonClick);
    for (const NaviMode other : {NaviMode::Task, NaviMode::Done, NaviMode::LResult, NaviMode::LInfo})
    {
        SCOPED_TRACE(static_cast<int>(other));
        // Going back to the question first makes the button start from Shown each time; without it
        // the later rounds would find it already hidden and prove nothing.
        Ready(NaviMode::DoneQ);
        Ready(other);
        EXPECT_EQ(done->State(), State::Hidden);
    }
    Ready(NaviMode::DoneQ);
    // No time passes between this change and the next, so the button is caught in the middle of
    // its slide. The second DoneQ must let the slide finish, which is why the state after one
    // second is Hidden and not Shown.
    Bar().ButtonsMode(NaviMode::Task);
    ASSERT_EQ(done->State(), State::Hiding);
    Bar().ButtonsMode(NaviMode::DoneQ);
    Run(1.0);
    EXPECT_EQ(done->State(), State::Hidden);
}

// With the task panel open, back leads to the card before the selected one and forward to the
// card after it: the first card offers no back, the last no forward.
TEST_F(NaviBarTest, ThePanelModeOffersBackAndForwardByTheSelectedCard)
{
    engine::Object& parent = driver.world.CreateObject("Panel", PelluviaController::oObjects.Get());
    ThumbnailsWidgetBase* strip =
        ThumbnailsScrollingWidget::CreateInstance(&parent, 0, false, 30.0f, true, "thumbDragArea");
    ASSERT_NE(strip, nullptr);
    // One frame lets the new strip fill itself with cards before they are counted.
    driver.Step(frame);
    const int last = strip->ThumbnailsCount() - 1;
    // Four cards are the least that keep the cases apart: with last at 3 they use cards 0, 1, 2
    // and 3, while with last at 2 the cards 1 and last - 1 would be the same.
    ASSERT_GE(last, 3);
    struct Case
    {
        int card;
        bool back;
        bool forward;
    };
    for (const Case& c :
         {Case{0, false, true}, Case{1, true, true}, Case{last - 1, true, true}, Case{last, true, false}})
    {
        SCOPED_TRACE(c.card);
        // The strip is told a task index but answers with a card position, so the card's own
        // taskIdx is passed in and the answer compared with the card. The selection has to be made
        // before the mode is applied, because the arrows are judged from it.
        ASSERT_EQ(strip->SetToTaskIdx(strip->ThumbItems()[static_cast<std::size_t>(c.card)]->taskIdx),
                  c.card);
        NaviBar& bar = Ready(NaviMode::Pause);
        EXPECT_EQ(bar.Button(0)->Enabled(), c.back);
        EXPECT_EQ(bar.Button(4)->Enabled(), c.forward);
    }
}

// A button switched off by hand serves as the marker: if it stays off, the call applied nothing,
// and if it comes back on, the whole mode was applied. Resetting the mode to None makes the next
// request differ from the current mode, so it is no longer skipped.
TEST_F(NaviBarTest, ModesThatSkipAnUnchangedModeApplyAfterAReset)
{
    NaviBar& bar = Ready(NaviMode::Task);
    bar.EnableButton(0, false);
    bar.SetDonePanelMode(false);
    EXPECT_FALSE(bar.Button(0)->Enabled()) << "Task is current: nothing is applied";
    bar.ResetButtonsMode();
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::None);
    bar.SetDonePanelMode(false);
    EXPECT_TRUE(bar.Button(0)->Enabled());
    bar.SetDonePanelMode(true);
    EXPECT_TRUE(bar.IsDoneMode());
    bar.SetPauseMenuMode();
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::Pause);
}

// The lesson's current task index picks the mode: -1 gives the information screen,
// resultScreenTaskIdx the result screen, and a task's index such as 2 the task mode. In the first
// case the mode is already LInfo, and button 1 coming back on shows that it is applied all the
// same.
TEST_F(NaviBarTest, TheLessonInfoScreenReappliesItsModeWhenTheDonePanelHides)
{
    NaviBar& bar = Ready(NaviMode::LInfo);
    lesson->currentTaskIdx = -1;
    bar.EnableButton(1, false);
    bar.SetModeOnHideDonePanel();
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::LInfo);
    EXPECT_TRUE(bar.Button(1)->Enabled());
    lesson->currentTaskIdx = NaviRequests::resultScreenTaskIdx;
    bar.SetModeOnHideDonePanel();
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::LResult);
    lesson->currentTaskIdx = 2;
    bar.SetModeOnHideDonePanel();
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::Task);
}

struct TapCase
{
    BT type;
    // The text the fixture records for the request, with the argument in brackets where it keeps
    // one.
    const char* request;
};

const TapCase tapCases[] = {
    {BT::Forward, "goForward"},      {BT::ForwardBigBlu, "goForward"},
    {BT::Backward, "goBack"},        {BT::Home, "goHome"},
    {BT::Question, "hintsPanel"},    {BT::Ru, "textHint"},
    {BT::Replay, "replayDialog(0)"}, {BT::Rewind, "nextLesson"},
    {BT::Settings, "taskSettings"},  {BT::Up, "pause(1)"},
};

TEST_F(NaviBarTest, ATapRunsTheDefaultActionOfTheTypeTheButtonShows)
{
    for (const TapCase& c : tapCases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Entering the task mode in each round undoes the type forced on button 1 by the round
        // before.
        NaviBar& bar = Ready(NaviMode::Task);
        // The recorded list is compared as a whole, so entries from earlier rounds have to go. For
        // Replay it must then hold exactly replayDialog(0), which also rules out a second request
        // from the same tap.
        requests->calls.clear();
        // Button 1 is no hint button here: a tap is dispatched by type, not by index.
        bar.Button(1)->ButtonType(c.type);
        Run(0.5);
        bar.OnClickAnyBtns(1);
        EXPECT_EQ(requests->calls, std::vector<std::string>{c.request});
    }
}

TEST_F(NaviBarTest, TheUpTapOpensThePanelModeAndTurnsTheArrowDown)
{
    NaviBar& bar = Ready(NaviMode::Task);
    bar.OnClickAnyBtns(2);
    EXPECT_EQ(requests->calls, std::vector<std::string>{"pause(1)"});
    EXPECT_EQ(bar.ButtonsMode(), NaviMode::Pause);
    EXPECT_FALSE(bar.IsUpArrowFirst());
    // The same button now closes the panel, so the request carries 0. The list still holds the
    // first pause(1), which is why only its last entry is read.
    bar.OnClickAnyBtns(2);
    EXPECT_EQ(requests->calls.back(), "pause(0)");
}

TEST_F(NaviBarTest, ASubscriberInsteadOfTheDefaultIsCalledAlone)
{
    NaviBar& bar = Ready(NaviMode::Task);
    engine::Object& owner = driver.world.CreateObject("Video");
    std::vector<BT> seen;
    // The final true puts the subscriber in place of the default action: the tap on button 4
    // reports Forward to it and no request is raised.
    bar.SubscribeOnNaviButtons(
        owner, [&](BT type) { seen.push_back(type); }, true);
    bar.OnClickAnyBtns(4);
    EXPECT_EQ(seen, std::vector<BT>{BT::Forward});
    EXPECT_TRUE(requests->calls.empty());

    std::vector<BT> second;
    // With false the subscriber is told and the default action runs as well, so the tap on button
    // 0 gives both Backward and goBack.
    bar.SubscribeOnNaviButtons(
        owner, [&](BT type) { second.push_back(type); }, false);
    bar.OnClickAnyBtns(0);
    EXPECT_EQ(seen.size(), 1u) << "the second subscriber replaces the first";
    EXPECT_EQ(second, std::vector<BT>{BT::Backward});
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goBack"});

    // After this the tap must leave the second list at one entry. The callbacks hold references to
    // local vectors, so they must not be called once the test has returned.
    bar.UnsubscribeOnNaviButtons();
    bar.OnClickAnyBtns(0);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_FALSE(bar.IsInsteadDefNavi());
}

TEST_F(NaviBarTest, HomeDoesNothingWhileTheLoadingIndicatorShows)
{
    NaviBar& bar = Ready(NaviMode::LInfo);
    engine::Object& shell = driver.world.CreateObject("Shell");
    // The query is an event whose subscribers write the answer into the bool, so this stands in
    // for an indicator that is showing. The subscription belongs to the shell object, and
    // destroying that object ends it, after which the same tap goes home.
    LoadingIndicatorQuery::activeAsked.Subscribe(shell, [](bool& active) { active = true; });
    bar.OnClickAnyBtns(1);
    EXPECT_TRUE(requests->calls.empty());
    driver.world.DestroyImmediate(shell);
    bar.OnClickAnyBtns(1);
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goHome"});
}

TEST_F(NaviBarTest, TheMusicButtonTogglesThePreferenceAndThePlayback)
{
    // A fixed starting value makes the order certain: the first tap switches music off and records
    // music(0), the second switches it on again and records music(1).
    Settings::SetMusicOn(true);
    NaviBar& bar = Ready(NaviMode::Task);
    bar.OnClickAnyBtns(3);
    EXPECT_FALSE(Settings::MusicOn());
    EXPECT_FALSE(bar.Button(3)->IsOnLook());
    bar.OnClickAnyBtns(3);
    EXPECT_TRUE(Settings::MusicOn());
    EXPECT_TRUE(bar.Button(3)->IsOnLook());
    EXPECT_EQ(requests->calls, (std::vector<std::string>{"music(0)", "music(1)"}));
}

TEST_F(NaviBarTest, EnableReplayButtonTouchesOnlyAReplayButton)
{
    NaviBar& bar = Ready(NaviMode::Task);
    std::array<bool, 5> before{};
    for (int i = 0; i < 5; ++i)
        before[static_cast<std::size_t>(i)] = bar.Button(i)->Enabled();
    // In the task mode none of the five buttons is a Replay button, so the call has to leave each
    // enabled state as the snapshot has it.
    bar.EnableReplayButton(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.Button(i)->Enabled(), before[static_cast<std::size_t>(i)]);
    // Here button 3 is the Replay button and the mode itself leaves it disabled, so finding it
    // enabled can only come from this call.
    Ready(NaviMode::LInfo).EnableReplayButton(true);
    EXPECT_TRUE(bar.Button(3)->Enabled());
}

TEST_F(NaviBarTest, TheHintButtonFollowsTheEdition)
{
    EXPECT_EQ(NaviBar::DefaultHintBtn(), BT::Question);
    // The flavor is changed before the bar enters its mode, since the mode takes the type of the
    // hint button from it. The tap then asks for the text hint in place of the hints panel.
    AppConfig::flavor = AppConfig::Flavor::Tovenka;
    NaviBar& bar = Ready(NaviMode::DoneQ);
    EXPECT_EQ(TypeOf(bar, 1), BT::Ru);
    bar.OnClickAnyBtns(1);
    EXPECT_EQ(requests->calls, std::vector<std::string>{"textHint"});
}

TEST_F(NaviBarTest, ALayoutAfterATurnKeepsTheBarWhereItWas)
{
    NaviBar& bar = Bar();
    // Kept from before the layout, to compare with the bar's depth after it.
    const float z = PelluviaController::naviBarPosZ;
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().y, bar.Panel()->hiddenPos.y) << "a new bar starts hidden";
    bar.ShowPanel(0.0f);
    Run(0.2);
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().y, bar.Panel()->shownPos.y);

    // Changing the flag and laying the bar out again is what a turn of the screen amounts to here.
    // The bar is shown at this point and must stay at its shown height.
    PelluviaController::landscape = true;
    bar.InitObjs();
    EXPECT_FLOAT_EQ(bar.Size().x, 1280.0f * 0.9f);
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().y, bar.Panel()->shownPos.y);
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().z, z);
    // The outer buttons stand as far from the bar's ends as from its top and bottom, and the step
    // is half the way from the middle to an outer button. With a bar of 1152 x 100 and buttons 80
    // wide, the gap is 10, the outer centre lies at 576 - 10 - 40 = 526 and the step is 263, so
    // the centres are -526, -263, 0, 263 and 526.
    const float step = bar.BtnStep();
    EXPECT_FLOAT_EQ(
        step, (bar.Size().x / 2 - (bar.Size().y - bar.ButtonSize().x) / 2 - bar.ButtonSize().x / 2) / 2);
    EXPECT_FLOAT_EQ(bar.FwdButtonDefPos().x, 2 * step);
    EXPECT_FLOAT_EQ(bar.HintButtonPos().x, -step);

    bar.HidePanel(0.0f);
    Run(0.2);
    // Laying out a hidden bar must not bring it back into view, yet the default button positions
    // have to come out the same as for the shown bar.
    bar.InitObjs();
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().y, bar.Panel()->hiddenPos.y);
    EXPECT_FLOAT_EQ(bar.FwdButtonDefPos().x, 2 * step) << "the default positions are those of the shown bar";
}

TEST_F(NaviBarTest, TheBigBlueForwardStaysBigAfterARelayout)
{
    NaviBar& bar = Ready(NaviMode::Done);
    EXPECT_EQ(TypeOf(bar, 4), BT::ForwardBigBlu);
    // The big button is centred half a step right of the music button and is one step wider than
    // it. With a step of 263, music at 263 and buttons 80 wide, it is centred at 394.5 and 343
    // wide, so it reaches from 223 to 566: from the music button's left edge to the normal forward
    // button's right edge.
    const float musicX = bar.Button(3)->GetObject().LocalPosition().x;
    EXPECT_FLOAT_EQ(bar.Button(4)->GetObject().LocalPosition().x, musicX + bar.BtnStep() / 2);
    EXPECT_NEAR(bar.Button(4)->ButtonWidth(), bar.BtnStep() + bar.Button(3)->ButtonWidth(), 0.01f);
    // A layout puts buttons at their default places, so this one has to be given its special place
    // again as long as the mode lasts.
    bar.InitObjs();
    EXPECT_FLOAT_EQ(bar.Button(4)->GetObject().LocalPosition().x, musicX + bar.BtnStep() / 2);
    bar.SetTaskMode();
    Run(1.0);
    EXPECT_EQ(TypeOf(bar, 4), BT::Forward);
    EXPECT_FLOAT_EQ(bar.Button(4)->GetObject().LocalPosition().x, bar.DefaultLocalPos(4).x);
}

// Buttons at the window's sides elsewhere (the Bible tab) keep the bar's margin: its outermost
// buttons' outer edges stand NaviBarButtonEdgeMargin in from the window's edges, on a landscape
// and a portrait screen.
TEST_F(NaviBarTest, TheOutermostButtonsStandTheSharedEdgeMarginIn)
{
    for (const auto& c : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(c.name);
        ::test::TestScreen::UseOrientation(c);
        NaviBar& bar = Ready(NaviMode::Task);
        const float half = bar.ButtonSize().x / 2;
        const float margin = PelluviaController::NaviBarButtonEdgeMargin();
        // World x is 0 in the middle of the screen, so the left edge of a screen 1280 wide is at
        // -640 and the button's outer edge is expected at the margin minus 640. The right side
        // mirrors this.
        EXPECT_NEAR(bar.Button(0)->GetObject().Position().x - half, margin - c.size.x / 2, 0.01f);
        EXPECT_NEAR(bar.Button(4)->GetObject().Position().x + half, c.size.x / 2 - margin, 0.01f);
        // The next orientation needs a bar built for its own screen size, so this one is removed
        // and a frame is run to let the removal finish.
        NaviBar::DestroyInstance();
        driver.Steps(1, frame);
    }
}

TEST_F(NaviBarTest, TheDefaultForwardLookWaitsForARunningTimer)
{
    NaviBar& bar = Ready(NaviMode::Task);
    bar.SetCheckMarkMode();
    Run(1.0);
    EXPECT_EQ(TypeOf(bar, 4), BT::CheckMark);
    // The timer is announced with five seconds and only one is run before the check, so it is
    // still going when the default look is asked for.
    TaskScreenEvents::forwardTimerChanged.Raise(5.0f, false);
    bar.SetButtonForwardDefault();
    Run(1.0);
    EXPECT_EQ(TypeOf(bar, 4), BT::CheckMark) << "the circle timer runs";
    // A negative time means that no timer runs, which lets the next request for the default look
    // through.
    TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
    bar.SetButtonForwardDefault();
    Run(1.0);
    EXPECT_EQ(TypeOf(bar, 4), BT::Forward);
}

TEST_F(NaviBarTest, OnErrorOnlyBackAndForwardStayEnabled)
{
    NaviBar& bar = Ready(NaviMode::Task);
    // The request comes as an event, the way a task screen sends it, and the enabled states are
    // read without running any time, so they must change at once.
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Error);
    const std::array<bool, 5> expected{true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.Button(i)->Enabled(), expected[static_cast<std::size_t>(i)]);
}

TEST_F(NaviBarTest, DisablingUntilStableBlocksEveryButtonForOneSecond)
{
    NaviBar& bar = Ready(NaviMode::Task);
    // Two separate locks are set: a global one on all buttons, which ends by itself after a
    // second, and the disabled state of the bar's own five, which stays until a mode is applied.
    // Running 1.2 seconds leaves some room past the end of the first.
    bar.DisableButtonsUntilStable();
    EXPECT_TRUE(ButtonS::AllButtonsDisabled());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(bar.Button(i)->Enabled());
    Run(1.2);
    EXPECT_FALSE(ButtonS::AllButtonsDisabled());
    EXPECT_FALSE(bar.Button(0)->Enabled()) << "the bar's buttons wait for the next mode";
}

// Leaving the done arrangement for a task's, the hint icon is swapped in (shrinking the replay
// icon away and growing its own) while the big blue forward button narrows: until both have
// ended the bar tells its buttons are changing (the automatic test looks at the screen only
// then), and afterwards the hint icon has its full size.
TEST_F(NaviBarTest, TheBarTellsWhileItsButtonsChangeToANewArrangement)
{
    NaviBar& bar = Ready(NaviMode::Done);
    EXPECT_FALSE(bar.ButtonsChanging());
    // No time is run before the first check, so the bar has to report the change from the moment
    // the mode is set.
    bar.ButtonsMode(NaviMode::Task);
    EXPECT_TRUE(bar.ButtonsChanging());
    Run(0.3);
    EXPECT_TRUE(bar.ButtonsChanging()) << "the hint icon is still growing";
    const engine::Object* icon = bar.Button(1)->GetObject().FindDeep("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(icon->LocalScale().y, 1.0f);
    // Together with the 0.3 seconds above this makes 0.8, by which time the swap has ended; the
    // full second that Ready runs is therefore enough.
    Run(0.5);
    EXPECT_FALSE(bar.ButtonsChanging());
    EXPECT_EQ(TypeOf(bar, 1), BT::Question);
    EXPECT_FLOAT_EQ(icon->LocalScale().y, 1.0f);
}

TEST_F(NaviBarTest, TheBarAnswersTheTaskScreensQuestions)
{
    NaviBar& bar = Ready(NaviMode::Task);
    TaskScreenEvents::Scene asked;
    // Raising the question hands the struct to the subscribers, and the bar fills in its part
    // before the call returns.
    TaskScreenEvents::sceneAsked.Raise(asked);
    EXPECT_TRUE(asked.naviBarExists);
    EXPECT_TRUE(asked.hasForwardTimer);
    EXPECT_TRUE(asked.naviBarVisible);
    EXPECT_FALSE(asked.hintButtonEnabled) << "no task screen: no hints";
    EXPECT_EQ(asked.hintButtonPos, bar.HintButtonPos());
    // Visibility is read without a step: the bar counts as hidden as soon as it is told to go, not
    // when its slide ends.
    TaskScreenEvents::naviBarVisibleRequested.Raise(false);
    EXPECT_FALSE(bar.IsVisible());
}

} // namespace
} // namespace pelluvia::test

namespace pelluvia::test
{
namespace
{

// Groups the tests that put a running task's script into the scene, so that the bar can follow
// that task's hints, music and type.
class NaviBarTaskTest : public NaviBarTest
{
};

TEST_F(NaviBarTaskTest, TheTaskModeFollowsTheRunningTasksHintsAndMusic)
{
    // The task gets its hint and music permission before its screen starts and before the bar
    // reads them on entering the mode.
    task->simpleTextHint = u"Look at the sheep.";
    task->isAllowBgMusic = true;
    Settings::SetMusicOn(false);
    AddProbe(0.0f);
    driver.Step(frame);
    NaviBar& bar = Ready(NaviMode::Task);
    EXPECT_TRUE(bar.Button(1)->Enabled()) << "the task has a hint";
    EXPECT_TRUE(bar.Button(3)->Enabled());
    // Two things are kept apart: the task's permission decides whether the button is enabled, and
    // the player's preference decides whether it looks switched on.
    EXPECT_FALSE(bar.Button(3)->IsOnLook()) << "music is allowed but switched off";

    // Either source of hints would keep the button enabled, so both are emptied.
    task->simpleTextHint.clear();
    task->hintsProp.clear();
    task->isAllowBgMusic = false;
    // The bar is already in the task mode, and this call must still apply it again to pick up the
    // changed task, unlike SetDonePanelMode(false), which skips a mode that is current.
    bar.SetTaskMode();
    Run(1.0);
    EXPECT_FALSE(bar.Button(1)->Enabled());
    EXPECT_FALSE(bar.Button(3)->Enabled());
}

TEST_F(NaviBarTaskTest, AColouringTaskSharesInPlaceOfGoingBackWhenDone)
{
    // The colouring task's screen as far as the bar reaches it: it shares its picture.
    struct ShareProbe final : TaskScript
    {
        int shares = 0;
        void Start() override
        {
            if (InitCurrentTask()) SetTask();
        }
        void ShowShareDialogForPicture(bool) override { ++shares; }
    };
    // The type turns button 0 from Backward into the share button in the done mode, so it is set
    // before that mode is applied.
    task->type = "colorize_image";
    engine::Object& obj = driver.world.CreateObject("ShareProbe", taskObject);
    ShareProbe& probe = obj.AddComponent<ShareProbe>();
    // Runs the probe's Start, which makes it the running task's script, before the bar looks for
    // one.
    driver.Step(frame);
    NaviBar& bar = Ready(NaviMode::Done);
    EXPECT_EQ(TypeOf(bar, 0), BT::ShareAndroid);
    bar.OnClickAnyBtns(0);
    EXPECT_EQ(probe.shares, 1);
    EXPECT_TRUE(requests->calls.empty());
}

// A showing of the Bible panel ends with the bar button the child tapped, and the bar still
// does its own navigation.
TEST_F(NaviBarTest, TheBiblePanelHearsTheButtonThatEndedItsShowing)
{
    NaviBar& bar = Ready(NaviMode::Task);
    // The wiring joins the bar and the panel, so the controller has to know the bar before it is
    // connected.
    PelluviaController::_NavigationBar = bar;
    engine::Object& wiring = driver.world.CreateObject("Wiring");
    PlayerWiring::Connect(wiring);
    BibleHintPanel* panel = BibleHintPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->currTask = task;
    panel->CreateObj(taskObject, 0.0f, 300.0f, engine::Color{1, 1, 1, 1}, BibleHintPanel::None, 100.0f);
    BibleVerse verse;
    verse.id = 1;
    verse.reference = u"Luke 15:4";
    verse.text = u"Suppose one of you has a hundred sheep and loses one of them.";
    panel->SetBibleTexts({verse}, {}, u"", u"");
    // Drops events from the setup, so that the one found after the tap belongs to this showing.
    AnalyticsClient::Instance().ResetForTests();
    panel->ShowPanel(0.3f);
    Run(0.5);
    ASSERT_EQ(panel->State(), DraggingHandler::StateOfShow::Shown);

    // The exit reason is built from the type of the tapped button: button 4 shows Forward, which
    // gives navigation:Forward. The tap's own request must still be raised once.
    bar.OnClickAnyBtns(4);
    const AnalyticsClient::Event* event = LastEvent("biblePanel");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(EventProperty(*event, "exitReason"), "navigation:Forward");
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goForward"});

    BibleHintPanel::DestroyInstance();
    driver.Steps(1, frame);
    // The count is taken after the panel is gone and compared after one more tap. The wiring is
    // still alive at that moment, so it has to cope with a missing panel without sending anything.
    const std::size_t sent = AnalyticsClient::Instance().Events().size();
    bar.OnClickAnyBtns(4);
    EXPECT_EQ(AnalyticsClient::Instance().Events().size(), sent) << "nobody listens after the panel is gone";
    driver.world.DestroyImmediate(wiring);
}

} // namespace
} // namespace pelluvia::test
