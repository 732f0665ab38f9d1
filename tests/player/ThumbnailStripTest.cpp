/*
 * Drives the scrolling strip and the wheel of lesson thumbnails and checks which card is selected,
 * where it stands and what a tap asks for. The tests build a widget on a task, move its drag area
 * or simulate a press, and then read the selection, the card positions and the recorded requests.
 * Cards and tasks are numbered apart: card 0 is the first screen, so task 0 is card 1. A frame
 * usually has to run after the widget is made before its positions are read.
 */
#include "player/ThumbnailsScrollingWidget.h"
#include "player/ThumbnailsWheelWidget.h"

#include "player/TaskThumbnailControllerBase.h"
#include "settings/Settings.h"
#include "tests/player/PlayerNaviFixture.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelItemBase.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

using DoneStatus = TaskThumbnailControllerBase::DoneStatus;

class ThumbnailStripTest : public PlayerNaviTest
{
protected:
    ThumbnailsScrollingWidget& Strip(int taskIdx)
    {
        engine::Object& parent = driver.world.CreateObject("Panel", PelluviaController::oObjects.Get());
        auto* strip = static_cast<ThumbnailsScrollingWidget*>(
            ThumbnailsScrollingWidget::CreateInstance(&parent, taskIdx, false, 30.0f, true, "thumbDragArea"));
        // Creating a strip must also make it the current widget that other code reaches through
        // the base class.
        EXPECT_EQ(ThumbnailsWidgetBase::Current(), strip);
        return *strip;
    }

    // The world position, so it changes when the drag area moves. A card in the middle of the
    // strip has x = 0. The index is not checked and must lie within the row.
    static float CardX(const ThumbnailsWidgetBase& strip, int card)
    {
        return strip.ThumbItems()[static_cast<std::size_t>(card)]->GetObject().Position().x;
    }

    // A press and a release over the world point, one frame each.
    void Tap(engine::Vec3 world)
    {
        InputS::SetSimulationMode(true);
        InputS::SetMousePosition({world.x, world.y});
        InputS::SetMouseButtonDown(0, true);
        // The pressed state has to last for a frame of its own, so that the widgets see a press
        // before the release.
        driver.Step(frame);
        InputS::SetMouseButtonDown(0, false);
        InputS::SetMouseButtonUp(0, true);
        driver.Step(frame);
        // The release flag does not clear itself here; left set, the following frames would see
        // further releases.
        InputS::SetMouseButtonUp(0, false);
        Run(0.5);
    }
};

TEST_F(ThumbnailStripTest, TheStripStartsOnTheCurrentTaskCentredAndMarked)
{
    lesson->currentTaskIdx = 2;
    ThumbnailsScrollingWidget& strip = Strip(2);
    driver.Step(frame);
    // Task 2 is card 3, one further on because of the first screen. This simple shift ends there,
    // since task 3 has no card and task 4 is card 4.
    EXPECT_EQ(strip.CurrentSelectedIdx(), 3);
    EXPECT_EQ(strip.LastOpenItemIndex(), 3);
    EXPECT_NEAR(CardX(strip, 3), 0.0f, 0.01f);
    EXPECT_EQ(strip.ThumbnailsCount(), 7);
    EXPECT_TRUE(strip.IsEnabledInput());
    EXPECT_FLOAT_EQ(strip.GapThumbnail(), 4.0f * PelluviaController::padding);
}

TEST_F(ThumbnailStripTest, ACardIsSelectedOnlyStrictlyInsideTheGapLessOne)
{
    ThumbnailsScrollingWidget& strip = Strip(0);
    driver.Step(frame);
    ASSERT_EQ(strip.CurrentSelectedIdx(), 1);
    std::vector<std::pair<int, int>> announced;
    engine::Object& listener = driver.world.CreateObject("Listener");
    strip.SubscribeOnSelectItem(listener,
                                [&](int taskIdx, int card) { announced.emplace_back(taskIdx, card); });

    // A card is taken as selected once its distance from the centre is less than g - 1.
    const float g = strip.GapThumbnail();
    engine::Object& area = *strip.DragArea();
    // Card 2 exactly at g - 1: nothing changes.
    area.Translate({g - 1.0f - CardX(strip, 2), 0.0f, 0.0f});
    // Calls the strip's update directly, so that no other part of a frame can move the cards
    // between the shift and the check.
    strip.UpdateThis();
    EXPECT_EQ(strip.CurrentSelectedIdx(), 1);
    EXPECT_TRUE(announced.empty());
    // Moves card 2 from g - 1 to g - 1.5, which is just inside the limit, so the selection
    // changes.
    area.Translate({-0.5f, 0.0f, 0.0f});
    strip.UpdateThis();
    EXPECT_EQ(strip.CurrentSelectedIdx(), 2);
    // The pair is the task index and the card index. A single entry also shows that the update at
    // the limit announced nothing.
    EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(ThumbnailStripTest, StepsPastTheEndGoBackToTheCurrentSlot)
{
    ThumbnailsScrollingWidget& strip = Strip(NaviRequests::resultScreenTaskIdx);
    driver.Step(frame);
    ASSERT_EQ(strip.CurrentSelectedIdx(), 6);
    // Card 6 is the last one, so the step returns the same index and the strip settles back on it.
    EXPECT_EQ(strip.GoToNextItem(), 6);
    Run(1.0);
    EXPECT_NEAR(CardX(strip, 6), 0.0f, 0.5f);
    EXPECT_EQ(strip.GoToPrevItem(), 5);
    Run(1.0);
    EXPECT_NEAR(CardX(strip, 5), 0.0f, 0.5f);
}

TEST_F(ThumbnailStripTest, AnimatingToATaskBeyondTheLessonTargetsTheResultCard)
{
    ThumbnailsScrollingWidget& strip = Strip(0);
    driver.Step(frame);
    strip.AnimToTaskIdx(lesson->TaskCount() + 3);
    // The selection changes with the call itself, while the cards are still on their way.
    EXPECT_EQ(strip.CurrentSelectedIdx(), 6);
    // Ends the movement at once, so a single frame is enough before the position is read and the
    // tolerance can be tight.
    strip.CompleteAnimToTask();
    driver.Step(frame);
    EXPECT_NEAR(CardX(strip, 6), 0.0f, 0.01f);
}

TEST_F(ThumbnailStripTest, ASecondSubscriberReplacesTheFirst)
{
    ThumbnailsScrollingWidget& strip = Strip(0);
    engine::Object& listener = driver.world.CreateObject("Listener");
    int first = 0;
    int second = 0;
    strip.SubscribeOnSelectItem(listener, [&](int, int) { ++first; });
    strip.SubscribeOnSelectItem(listener, [&](int, int) { ++second; });
    // Both callbacks were registered for the same listener, and a single selection shows which of
    // them is still connected.
    strip.SetSelectionEffect(2, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ThumbnailStripTest, ATapOnALockedCardGivesTheLockFeedbackExceptInDeveloperMode)
{
    ThumbnailsScrollingWidget& strip = Strip(0);
    driver.Step(frame);
    // No result is stored, so just the first task is open and card 3 must be locked. If it were
    // not, the silent tap below would mean nothing.
    ASSERT_EQ(strip.ThumbControllers()[3]->GetStatus(), DoneStatus::Locked);
    // Brings the card to the centre by moving the whole strip, so that the tap lands on it.
    strip.DragArea()->Translate({-CardX(strip, 3), 0.0f, 0.0f});
    const engine::Vec3 card = strip.ThumbItems()[3]->GetObject().Position();
    // A card's origin is the middle of its top edge, so half its height is taken off to hit its
    // centre.
    const engine::Vec3 centre{card.x, card.y - strip.ThumbnailHeight() / 2.0f, card.z};
    Tap(centre);
    EXPECT_TRUE(requests->calls.empty());

    Settings::SetDeveloperMode(true);
    // The same point is tapped again, and the developer setting is the one thing that has changed.
    // Card 3 stands for task 2, hence the index in the request.
    Tap(centre);
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goToTask(2)"});
    EXPECT_EQ(strip.LastOpenItemIndex(), 3) << "the tapped task's card is marked as the current one";
}

TEST_F(ThumbnailStripTest, AnUnlockedCardTapGoesToItsTaskAndNamesItInTheHistory)
{
    // The tap notes itself in the current task's history, so a running task must exist first; the
    // assertion below confirms it.
    AddProbe(0.0f);
    ThumbnailsScrollingWidget& strip = Strip(0);
    driver.Step(frame);
    ASSERT_NE(lessonScene->GetCurrentTaskScript(), nullptr);
    const engine::Vec3 card = strip.ThumbItems()[2]->GetObject().Position();
    SetResult(0, TaskResult::Status::Done);
    // The strip was built before task 0 was done, so its cards have to read the statuses again
    // before card 2 counts as open.
    strip.RefreshAllStatus();
    Tap({card.x, card.y - strip.ThumbnailHeight() / 2.0f, card.z});
    EXPECT_EQ(requests->calls, std::vector<std::string>{"goToTask(1)"});
    EXPECT_EQ(task->historyStr, "ThumbnailClick_id_2");
}

TEST_F(ThumbnailStripTest, TheWheelHasSixPointsBelowFourCardsAndIgnoresItsEmptyPoints)
{
    {
        ThumbnailsWidgetBase* wheel =
            ThumbnailsWheelWidget::CreateInstance(PelluviaController::oObjects.Get(), 0, false);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(static_cast<ThumbnailsWheelWidget*>(wheel)->PointCount(), 8);
        EXPECT_FALSE(wheel->IsEnabledInput());
        // Removed at once, not at the end of a frame, so that the first wheel is gone before the
        // second is made.
        driver.world.DestroyImmediate(wheel->GetObject());
    }
    // Task 3 has no card anyway. With these four gone, the first screen, task 0 and the result
    // remain, which makes three cards.
    for (int idx : {1, 2, 4, 5})
        lesson->GetTaskByIndex(idx)->isHasThumbnail = false;
    auto* wheel = static_cast<ThumbnailsWheelWidget*>(
        ThumbnailsWheelWidget::CreateInstance(PelluviaController::oObjects.Get(), 0, false));
    ASSERT_EQ(wheel->ThumbnailsCount(), 3);
    EXPECT_EQ(wheel->PointCount(), 6);
    int announced = 0;
    engine::Object& listener = driver.world.CreateObject("Listener");
    wheel->SubscribeOnSelectItem(listener, [&](int, int) { ++announced; });
    // The cards take the indexes 0 to 2. The loop tries the empty points 3 to 5 and then 6 to 8,
    // which lie beyond the six points of the wheel.
    for (int empty = 3; empty < 9; ++empty)
        wheel->SetSelectionEffect(empty);
    EXPECT_EQ(announced, 0);
    wheel->SetSelectionEffect(2);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(wheel->GoToNextItem(), 2) << "no card after the last";
}

} // namespace
} // namespace pelluvia::test
