/*
 * Plays a two-task lesson through the real navigation and checks that the first task's stars are
 * added to the total exactly once. Each row of the table leaves the finished task by a different
 * road, then all rows share the same walk forward, back and forward again. The total is compared
 * with its value from before the first task, so the starting score does not matter.
 */
#include "tests/player/PlayerFixture.h"

#include "player/DonePanel.h"
#include "player/LessonNavigation.h"
#include "player/TransitionScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

using Status = TaskResult::Status;

// The reward and done sequence on the lesson player's own roads: the task framework's done
// check, the up button and forward, through the lesson navigation, with the transition screen
// and the done panel wired as at start-up.
class RewardPathsTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Both connections need wiring, which the base SetUp has to provide first.
        TransitionScreen::Connect(*wiring);
        DonePanel::Connect(*wiring);
    }

    void TearDown() override
    {
        TransitionScreen::ResetForTests();
        DonePanel::isNewStyle = false;
        PlayerTest::TearDown();
    }

    void Style(bool isNew)
    {
        PelluviaController::IsNewNavi = isNew;
        TransitionScreen::isNewStyle = isNew;
        DonePanel::isNewStyle = isNew;
        TaskScript::newDoneButtonStyle = isNew;
    }

    void Settle(int idx)
    {
        ASSERT_TRUE(StepUntil([&] { return RunningAt(idx); })) << "index " << CurrentIdx();
    }

    // Also true when no sequence has started yet, so it means something only after one was
    // requested; without a navigation it is false.
    bool SequenceEnded() const { return Navigation() && !Navigation()->ShowRewardAndDonePanelCo.IsRunning(); }
};

struct PathCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows there.
    const char* name;
    bool newStyle;
    // 0 the done button (the framework's done check), 1 the up button, 2 forward only.
    int road;
};

class RewardPaths : public RewardPathsTest, public ::testing::WithParamInterface<PathCase>
{
};

TEST_P(RewardPaths, TheTasksStarsJoinTheTotalOnceWhateverTheRoad)
{
    const PathCase& c = GetParam();
    Style(c.newStyle);
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; }));
    const int start = Total();
    Navigation()->GoForward(false);
    Settle(0);
    EXPECT_EQ(Total(), start);

    ProbeScreen* probe = Probe();
    // The answers are marked correct directly, without playing the task.
    probe->isCorrectAllAnswers = true;
    probe->currStatus = Status::Done;
    // Road 2 enters neither branch, so there the forward step below has to bring the stars.
    if (c.road == 0)
    {
        TaskScreenEvents::checkDoneRequested.Raise(false, *probe);
        ASSERT_TRUE(StepUntil([&] { return SequenceEnded(); }, 900));
        EXPECT_EQ(StatusOf(1), "Done") << "the sequence saved the result";
        EXPECT_TRUE(!c.newStyle || DonePanel::IsInstance()) << "the new style's done panel";
    }
    else if (c.road == 1)
    {
        Navigation()->OnClickPauseButton(true, probe);
        ASSERT_TRUE(StepUntil([&] { return SequenceEnded(); }, 900));
        EXPECT_EQ(StatusOf(1), "Done");
    }
    Frames(30);
    const int afterDone = Total();
    // The stars may or may not have been added by now, depending on the road, hence only an upper
    // limit. With a start of 10 this allows up to 13; after the step forward it must be exactly 13
    // and stay so.
    EXPECT_LE(afterDone, start + 3);

    Navigation()->GoForward(true);
    Settle(1);
    EXPECT_EQ(Total(), start + 3) << "the task's three stars, once";
    Navigation()->GoBack();
    Settle(0);
    Navigation()->GoForward(true);
    Settle(1);
    EXPECT_EQ(Total(), start + 3) << "a second visit adds nothing";
}

const PathCase pathCases[] = {
    {"NewDoneButton", true, 0},
    {"NewUpButton", true, 1},
    {"NewForward", true, 2},
};

INSTANTIATE_TEST_SUITE_P(ByRoad, RewardPaths, ::testing::ValuesIn(pathCases),
                         [](const ::testing::TestParamInfo<PathCase>& row) { return row.param.name; });

} // namespace
} // namespace pelluvia::test
