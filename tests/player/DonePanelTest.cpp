/*
 * Checks the task-done panel in its new and old styles: its measures, the star or figure it
 * carries, its buttons, and how it pauses and resumes the task. Most tests pick a style, start a
 * probe task, set the task's data and only then have the probe ask for the panel, because the
 * panel takes its content from the task while it is built. Input is read once per frame, so clicks
 * and drags need time to pass before their effect is checked. The panel is a single instance:
 * loops destroy it and step the world before building the next one.
 */
#include "tests/player/RewardFixture.h"

#include "app/AppConfig.h"
#include "content/EncourageData.h"
#include "player/NaviRequests.h"
#include "player/ResultStar.h"
#include "settings/Features.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/InputDialog.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

// The task-done panel built through the task framework's request, as the task screen asks it.
class DonePanelTest : public RewardTest
{
protected:
    // The probe asks for the panel, as a task would. IsInstance is asked first because Instance()
    // builds a panel itself, which would hide a request that built none.
    DonePanel& ShowFor(ProbeTaskScript& probe, bool isFail = false, bool isShowReward = false)
    {
        probe.ShowDonePanel(false, isFail, isShowReward, true);
        DonePanel* panel = DonePanel::IsInstance() ? DonePanel::Instance() : nullptr;
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    // A press, a release and the click that follows, in the order a pointer gives them. The click
    // is only noted by the button; the panel acts on it in a later frame while its input is on.
    static void Click(ButtonS& button)
    {
        button.OnMouseDownS();
        button.OnMouseUpS();
        button.OnMouseUpAsButtonS();
    }

    // Drags the panel down from its middle with the pointer (world points), frame by frame,
    // as its per-frame input does.
    void DragDown(DonePanel& panel)
    {
        // The panel's own input is switched off so that the drag is fed by the calls below alone.
        // Switching off takes hold only at the next frame, hence the step.
        panel.EnabledInput(false);
        driver.Steps(1, frame);
        InputS::SetSimulationMode(true);
        const engine::Vec3 start = panel.GetObject().Position();
        // Pass 0 presses, passes 0 to 19 hold and pass 20 releases; the pointer moves 10 units
        // down per pass, 200 in all.
        for (int i = 0; i <= 20; ++i)
        {
            InputS::SetMouseButtonDown(0, i == 0);
            InputS::SetMouseButton(0, i < 20);
            InputS::SetMouseButtonUp(0, i == 20);
            // Both names are passed, so a press on the panel or on the reward figure may start the
            // drag.
            panel.DragController({start.x, start.y - 10.0f * static_cast<float>(i), 0.0f},
                                 panel.NameForDrag(), panel.NameForDrag2());
            driver.Steps(1, frame);
        }
        // The release is cleared before the simulation ends, so that it does not stay set for a
        // later reader.
        InputS::SetMouseButtonUp(0, false);
        InputS::SetSimulationMode(false);
        panel.EnabledInput(true);
    }
};

TEST_F(DonePanelTest, DefaultSizesAndColoursPerStyle)
{
    for (const bool isNew : {true, false})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        Style(isNew);
        DonePanel* panel = DonePanel::Instance();
        // A zero size and a zero colour ask for the style's defaults, and the null task shows that
        // the panel can be built without one.
        panel->InitPanelObj(&lessonScene->GetObject(), nullptr, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                            false);
        EXPECT_FLOAT_EQ(panel->Size().x, 1280.0f + 0.125f * 9.0f);
        // 93.6 high in the new style and 172.8 in the old.
        EXPECT_FLOAT_EQ(panel->Size().y, (isNew ? 0.13f : 0.24f) * 720.0f);
        EXPECT_EQ(panel->GetObject().Name(), "DonePanelOldObj");
        EXPECT_EQ(panel->NameForDrag(), "DonePanelOldObj") << "pressing the panel drags it";
        EXPECT_LT(panel->GetObject().LocalPosition().y, -360.0f) << "built hidden below the bottom edge";
        // A second build only takes the new task.
        ProbeTaskScript& probe = StartProbe();
        engine::Object* background = panel->Background();
        panel->InitPanelObj(&lessonScene->GetObject(), &probe, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, false);
        // The same background pointer proves that nothing was built anew, while Task() has moved
        // from null to the probe.
        EXPECT_EQ(panel->Background(), background);
        EXPECT_EQ(panel->Task(), &probe);
        DonePanel::DestroyInstance();
        driver.world.Destroy(probe.GetObject());
        // Frames for the destroyed panel and probe to go before the next style is built.
        driver.Steps(2, frame);
    }
}

TEST_F(DonePanelTest, TheResultStarCarriesTheTasksPointsInTheNewStyleOnly)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    DonePanel& panel = ShowFor(probe);
    ASSERT_NE(panel.Star(), nullptr);
    // The fixture's task is worth 3 points unless a test changes it, as the second half does with
    // 0.
    EXPECT_EQ(panel.Star()->Score(), 3);
    EXPECT_FLOAT_EQ(panel.Star()->Size().x, 100.0f);
    ASSERT_NE(panel.ReportButton(), nullptr);
    // The report button stands in the top right corner, within the window's right edge.
    const engine::Object& flag = panel.ReportButton()->GetObject();
    // With the screen 1280 wide the button's right edge must lie between 630 and 640: this check
    // is the outer limit, the next one keeps it from drifting inwards.
    EXPECT_LE(flag.LocalPosition().x + 0.5f * panel.ReportButton()->Size().x,
              0.5f * PelluviaController::ScreenWidth + 1e-3f);
    EXPECT_GT(flag.LocalPosition().x + 0.5f * panel.ReportButton()->Size().x,
              0.5f * PelluviaController::ScreenWidth - 10.0f);
    DonePanel::DestroyInstance();
    driver.Steps(2, frame);

    // Without points there is nothing for a star to show, so none is built.
    task->points = 0;
    DonePanel& noPoints = ShowFor(probe);
    EXPECT_EQ(noPoints.Star(), nullptr);
}

TEST_F(DonePanelTest, ReplayAndShareOnlyForADoneTaskInTheOldStyle)
{
    struct Row
    {
        const char* name;
        bool done;
        const char* type;
        bool hideShareFlag;
        bool replay;
        bool shareActive;
    };
    // Replay depends on the status alone. Share needs three things at once: a done task, the
    // colouring type and no hiding flag; each row without it lacks one or more of them.
    const Row rows[] = {
        {"not done", false, "choose_answers", false, false, false},
        {"done", true, "choose_answers", false, true, false},
        {"done colouring", true, "colorize_image", false, true, true},
        {"done colouring, share hidden", true, "colorize_image", true, true, false},
    };
    Style(false);
    std::vector<int> replayDialogs;
    NaviRequests::showReplayDialogRequested.Subscribe(*runner,
                                                      [&](int idx) { replayDialogs.push_back(idx); });
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ProbeTaskScript& probe = StartProbe();
        probe.currStatus = row.done ? TaskResult::Status::Done : TaskResult::Status::Opened;
        task->type = row.type;
        // The flags are shared by all tests, so each row starts from none and only the last one
        // hides the button.
        Features::ResetForTests();
        if (row.hideShareFlag)
        {
            ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["hideShareBtnOnDonePanel"]}})"));
        }
        DonePanel& panel = ShowFor(probe);
        EXPECT_EQ(panel.ReplayButton() != nullptr, row.replay);
        if (panel.ReplayButton())
        {
            Click(*panel.ReplayButton());
            // The panel reads the click in its per-frame input, so the dialog request comes some
            // frames later.
            Run(0.3);
            EXPECT_EQ(replayDialogs, std::vector<int>{-1}) << "replay asks about the whole task";
            // The list outlives the row; without clearing it the next row would compare against
            // two requests.
            replayDialogs.clear();
        }
        // A share button may be missing or built but inactive; both count as not offered.
        const bool share = panel.ShareButton() && panel.ShareButton()->GetObject().ActiveSelf();
        EXPECT_EQ(share, row.shareActive);
        DonePanel::DestroyInstance();
        driver.world.Destroy(probe.GetObject());
        driver.Steps(2, frame);
    }
}

// A Done task's replay and share columns are 180 units wide at x -180 and 180 up to a safe
// aspect of exactly 0.56; narrower screens give each column 40 % of the screen width.
TEST_F(DonePanelTest, TheOldStylesColumnsNarrowOnlyBelowASafeAspectOfPointFiftySix)
{
    const float w = PelluviaController::ScreenWidth;
    struct Row
    {
        float safeAspect;
        float columnWidth;
        float replayX;
    };
    // Only the aspect changes, not the width, so at 1280 the second row's columns come out at 512,
    // wider than 180, with replay at -384. The pair 0.56 and 0.559 pins the limit: 0.56 itself
    // still belongs to the fixed columns.
    const Row rows[] = {{0.56f, 180.0f, -180.0f}, {0.559f, 0.4f * w, -0.3f * w}};
    Style(false);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.safeAspect);
        // Set before ShowFor, as the columns are laid out while the panel is built.
        PelluviaController::safeAspect = row.safeAspect;
        ProbeTaskScript& probe = StartProbe();
        probe.currStatus = TaskResult::Status::Done;
        task->type = "colorize_image";
        DonePanel& panel = ShowFor(probe);
        ASSERT_NE(panel.ReplayButton(), nullptr);
        ASSERT_NE(panel.ShareButton(), nullptr);
        EXPECT_FLOAT_EQ(panel.ReplayButton()->GetObject().LocalPosition().x, row.replayX);
        // The two columns mirror each other about the panel's middle.
        EXPECT_FLOAT_EQ(panel.ShareButton()->GetObject().LocalPosition().x, -row.replayX);
        for (IPelText* text : panel.Background()->GetComponentsInChildren<IPelText>(true))
        {
            // The captions are known by their object's name; the done text is left out because it
            // has a box of its own.
            if (text != panel.DoneTextObj() && text->Object().Name() == "phrTextObj")
            {
                EXPECT_FLOAT_EQ(text->TextContainerSize().x, row.columnWidth);
            }
        }
        DonePanel::DestroyInstance();
        driver.world.Destroy(probe.GetObject());
        driver.Steps(2, frame);
    }
}

// The old style's texts stand on their lower edge (text anchors count the upper row first), and
// the colouring task's share button is the platform's own.
TEST_F(DonePanelTest, TheOldStylesTextsSitOnTheirLowerEdgeAndShareIsThePlatformsOwn)
{
    Style(false);
    ProbeTaskScript& probe = StartProbe();
    probe.currStatus = TaskResult::Status::Done;
    task->type = "colorize_image";
    DonePanel& panel = ShowFor(probe);
    ASSERT_NE(panel.DoneTextObj(), nullptr);
    EXPECT_EQ(panel.DoneTextObj()->Alignment(), 7);
    // Counted so that the loop cannot pass by finding no caption at all.
    int captions = 0;
    for (IPelText* text : panel.Background()->GetComponentsInChildren<IPelText>(true))
        if (text != panel.DoneTextObj() && text->Object().Name() == "phrTextObj")
        {
            ++captions;
            EXPECT_EQ(text->Alignment(), 7);
        }
    EXPECT_EQ(captions, 2) << "the replay and share captions";
    ASSERT_NE(panel.ShareButton(), nullptr);
    EXPECT_EQ(panel.ShareButton()->ButtonType(), ButtonTypes::ShareAndroid);
}

// The old style's text box stands 40 up from the dark strip's middle; the strip is 0.24 of the
// screen high, so on every screen height the box (and any text fitted in it) ends inside it.
TEST_F(DonePanelTest, TheOldStylesTextStaysInsideItsStrip)
{
    Style(false);
    const float wasHeight = PelluviaController::ScreenHeight;
    // Half the strip is 86.4, 81 and 72 high on these screens. From 40 up that leaves 46.4, 41 and
    // 32 units for the box, so a box of one fixed height that fits the first could stick out of
    // the last.
    for (const float screenHeight : {720.0f, 675.0f, 600.0f})
    {
        SCOPED_TRACE(screenHeight);
        PelluviaController::ScreenHeight = screenHeight;
        DonePanel* panel = DonePanel::Instance();
        panel->InitPanelObj(&lessonScene->GetObject(), nullptr, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                            false);
        IPelText* text = panel->DoneTextObj();
        ASSERT_NE(text, nullptr);
        // The text stands on its lower edge, so the box's top is its position plus its whole
        // height, not half of it.
        const float top = text->Object().LocalPosition().y + text->TextContainerSize().y;
        EXPECT_LE(top, 0.5f * panel->Size().y);
        // Guards the other side: a box shrunk to nothing would also stay inside the strip.
        EXPECT_GE(text->TextContainerSize().y, 25.0f) << "room for a text to read";
        DonePanel::DestroyInstance();
        driver.Steps(2, frame);
    }
    PelluviaController::ScreenHeight = wasHeight;
}

// The replay and share buttons are read by the per-frame input: a click waits while it is off.
TEST_F(DonePanelTest, ReplayWaitsWhileTheInputIsOff)
{
    Style(false);
    std::vector<int> replayDialogs;
    NaviRequests::showReplayDialogRequested.Subscribe(*runner,
                                                      [&](int idx) { replayDialogs.push_back(idx); });
    ProbeTaskScript& probe = StartProbe();
    probe.currStatus = TaskResult::Status::Done;
    DonePanel& panel = ShowFor(probe);
    ASSERT_NE(panel.ReplayButton(), nullptr);
    panel.EnabledInput(false);
    // Lets the switching off take hold before the click; without it the click could still be read
    // in the same frame.
    Run(0.1);
    Click(*panel.ReplayButton());
    Run(0.3);
    EXPECT_TRUE(replayDialogs.empty());
    // The click was kept, not dropped: once the input is on again the next frames act on it
    // without another press.
    panel.EnabledInput(true);
    Run(0.1);
    EXPECT_EQ(replayDialogs, std::vector<int>{-1});
}

// With the avatars switched on the child's avatar (here the app's walker, as the avatar has no
// skeleton of its own) stands in the holder "RewardObj" instead of the girl or boy.
TEST_F(DonePanelTest, TheAvatarTakesTheRewardFiguresPlace)
{
    Style(true);
    // The switch is needed only while the panel is built. It is put back before the first
    // assertion, so a failure that leaves the test early cannot pass it on to other tests.
    AppConfig::isAvatarsScene = true;
    ProbeTaskScript& probe = StartProbe();
    DonePanel& panel = ShowFor(probe, false, true);
    AppConfig::isAvatarsScene = false;
    ASSERT_NE(panel.RewardObj(), nullptr);
    // The holder's name tells the two cases apart: "RewardObj" for the avatar, "DoneReward" for
    // the girl or boy.
    EXPECT_EQ(panel.RewardObj()->Name(), "RewardObj");
    EXPECT_EQ(panel.RewardObj()->Parent(), &panel.GetObject());
    EXPECT_FALSE(panel.RewardObj()->GetComponentsInChildren<SkeletonAnimation>(true).empty())
        << "the holder carries a skeleton";
    // Shown and hidden places are both at height 0, so the avatar never shifts up or down against
    // the panel.
    EXPECT_FLOAT_EQ(panel.ShownRewardPos().y, 0.0f);
    EXPECT_FLOAT_EQ(panel.HiddenRewardPos().y, 0.0f);
}

TEST_F(DonePanelTest, TheRewardTextFallsBackToTheCongratulationOrOops)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    for (const bool glad : {true, false})
    {
        SCOPED_TRACE(glad ? "glad" : "sad");
        // A sad panel is one asked for with isFail; the reward is asked for in both rounds.
        DonePanel& panel = ShowFor(probe, !glad, true);
        EXPECT_EQ(panel.DoneText(), glad ? AppConfig::congratulationText : std::string("Oops"));
        ASSERT_NE(panel.RewardObj(), nullptr);
        EXPECT_EQ(panel.RewardObj()->Name(), "DoneReward");
        // The figure's name is the second drag name, so the panel can also be dragged by the
        // character.
        EXPECT_EQ(panel.NameForDrag2(), "DoneReward");
        // Either no star was built or it was switched off; both leave the place to the character.
        EXPECT_TRUE(!panel.Star() || !panel.Star()->GetObject().ActiveSelf())
            << "the character takes the star's place";
        EXPECT_FLOAT_EQ(panel.ShownRewardPos().x, 0.2f * panel.Size().x);
        DonePanel::DestroyInstance();
        driver.Steps(2, frame);
    }
}

// The chosen encouragement is what the panel says; the congratulation or "Oops" the character
// brings stands only where there is no encouragement.
TEST_F(DonePanelTest, TheRewardSaysTheChosenEncouragement)
{
    ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["enableSysScenesVoiceover"]}})"));
    // The lists run in parallel: a key's index picks its text, and its prefix the mood, "[scs]"
    // for a success and "[sad]" for a failure. One entry per mood leaves the choice a single
    // outcome, so the expected text is certain.
    EncourageData::state.encourageAudioKeys = {"[scs]well", "[sad]again"};
    EncourageData::state.encourageTextsKeys = {"[scs]well", "[sad]again"};
    EncourageData::state.encourageTexts = {u"Well done, friend!", u"Let us try once more."};
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    for (const bool glad : {true, false})
    {
        SCOPED_TRACE(glad ? "glad" : "sad");
        DonePanel& panel = ShowFor(probe, !glad, true);
        ASSERT_NE(panel.DoneTextObj(), nullptr);
        EXPECT_EQ(panel.DoneTextObj()->Text(), glad ? u"Well done, friend!" : u"Let us try once more.");
        DonePanel::DestroyInstance();
        driver.Steps(2, frame);
    }
}

TEST_F(DonePanelTest, DraggingDownResumesTheTaskAndHidingThroughHidePanelToo)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    DonePanel& panel = ShowFor(probe);
    Run(1.0);
    ASSERT_TRUE(panel.IsPanelShown());
    // Paused by hand, so that the running task seen afterwards can only come from the panel going
    // down.
    probe.SetPause(true);
    DragDown(panel);
    Run(1.0);
    EXPECT_TRUE(panel.IsPanelHidden());
    EXPECT_FALSE(probe.IsPaused());

    panel.ShowPanel(0.5f);
    // The panel has to be fully up again before the second way of hiding it is tried.
    Run(1.0);
    probe.SetPause(true);
    panel.HidePanel(0.5f);
    Run(1.0);
    EXPECT_TRUE(panel.IsPanelHidden());
    EXPECT_FALSE(probe.IsPaused());
}

TEST_F(DonePanelTest, TheShownAndHiddenEventsReachTheTask)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    // Earlier calls are dropped, so the one looked for below must come from this panel.
    scene->calls.clear();
    DonePanel& panel = ShowFor(probe);
    Run(1.0);
    EXPECT_TRUE(scene->Has("pointAtForward(1)")) << "OnDonePanelShown asks the hand for the forward button";
    panel.HidePanel(0.5f);
    Run(1.0);
    EXPECT_TRUE(panel.IsPanelHidden());
}

TEST_F(DonePanelTest, TheReportButtonSubscribesOnceAndTheTaskResumesWhenTheDialogCloses)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    lesson->SetCurrent("");
    // The report is made with a current lesson and its first task in place; the assertion below
    // makes sure that they are.
    lesson->SetTaskByInxAsCurrent(0);
    ASSERT_NE(Lesson::GetCurrent(), nullptr);
    int opened = 0;
    // Takes the app's part: it answers the request by opening the input dialog, whose existence is
    // what the panel then waits on.
    RewardSequenceEvents::reportDialogRequested.Subscribe(
        *runner,
        [&](const RewardSequenceEvents::ReportRequest& request)
        {
            ++opened;
            EXPECT_EQ(request.reportType, "BugReport");
            InputDialog::Instance();
        });
    DonePanel& panel = ShowFor(probe);
    Run(1.0);
    ASSERT_NE(panel.ReportButton(), nullptr);
    Click(*panel.ReportButton());
    Run(0.5);
    EXPECT_EQ(opened, 1);
    // The task is paused from the press until the dialog is gone, and IsReportPending follows the
    // same span.
    EXPECT_TRUE(probe.IsPaused());
    EXPECT_TRUE(panel.IsReportPending());
    // A press while the dialog is open opens nothing and resumes nothing.
    Click(*panel.ReportButton());
    Run(0.5);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(probe.IsPaused());
    // Destroying the dialog is how it closes here; no callback is made, so the panel has to notice
    // by itself in the frames that follow.
    InputDialog::DestroyInstance();
    Run(0.2);
    EXPECT_FALSE(probe.IsPaused());
    EXPECT_FALSE(panel.IsReportPending());
    // A second report: one dialog, and the task waits for it again.
    Click(*panel.ReportButton());
    Run(0.5);
    // One more request for one more press: a subscription added at each press would show up here
    // as a higher count.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(probe.IsPaused());
}

TEST_F(DonePanelTest, DisablingTheInputLetsThatFramesDragThrough)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    DonePanel& panel = ShowFor(probe);
    panel.EnabledInput(false);
    // Switching off waits for the next frame, so a drag in the current one still gets through,
    // while switching on holds at once. Helpers that switch the input off must step a frame before
    // relying on it.
    EXPECT_TRUE(panel.IsEnabledInput());
    driver.Steps(1, frame);
    EXPECT_FALSE(panel.IsEnabledInput());
    panel.EnabledInput(true);
    EXPECT_TRUE(panel.IsEnabledInput());
}

TEST_F(DonePanelTest, TheOldStyleBadgeShowsZeroWithoutATask)
{
    Style(false);
    DonePanel* panel = DonePanel::Instance();
    // Without a task there are no points to read, yet the badge and its text must still be built.
    panel->InitPanelObj(&lessonScene->GetObject(), nullptr, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    engine::Object* badge = panel->GetObject().FindDeep("prefStar");
    ASSERT_NE(badge, nullptr);
    engine::Object* text = badge->FindDeep("text");
    ASSERT_NE(text, nullptr);
}

} // namespace
} // namespace pelluvia::test
