#include "tests/player/PlayerFixture.h"

#include <algorithm>

namespace pelluvia::test
{
namespace
{

// Leaving a task for the information or the result screen, in each navigation style: the left
// task never looks running and settled while the switch goes on, and a second forward or back
// tapped meanwhile builds no second screen.
struct SwitchCase
{
    const char* name;
    bool isNewNavi;
    // Back from the first task (the information screen), else forward from the last (results).
    bool back;
};

const SwitchCase switchCases[] = {
    {"NewStyleForwardToResults", true, false},
    {"OldStyleForwardToResults", false, false},
    {"NewStyleBackToInformation", true, true},
    {"OldStyleBackToInformation", false, true},
};

class LessonScreenSwitchTest : public PlayerTest, public ::testing::WithParamInterface<SwitchCase>
{
protected:
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& call)
                                              { return call.substr(0, call.find('@')) == name; }));
    }
};

TEST_P(LessonScreenSwitchTest, TheLeftTaskStaysBusyUntilTheScreenIsThereAndATapMeanwhileBuildsNoSecond)
{
    const SwitchCase& c = GetParam();
    PelluviaController::IsNewNavi = c.isNewNavi;
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; }));
    const int left = c.back ? 0 : 1;
    // Without a transition, as no overlay answers here.
    Navigation()->GoToTask(left, true, false, TransitionMode::None, true);
    ASSERT_TRUE(StepUntil([&] { return RunningAt(left); })) << State();

    const std::string built = c.back ? "buildInfo" : "buildResult";
    const int before = Count(built);
    const auto tap = [&]
    {
        if (c.back)
            Navigation()->GoBack();
        else
            Navigation()->GoForward(false);
    };
    const auto arrived = [&] { return c.back ? scene->ShowingLessonInfo() : scene->ShowingResult(); };
    tap();
    for (int i = 0; i < 60 && !arrived(); ++i)
    {
        EXPECT_FALSE(RunningAt(left)) << "frame " << i << ": " << State();
        // The child taps again while the switch runs.
        if (i == 0) tap();
        Frames(1);
    }
    ASSERT_TRUE(StepUntil([&] { return arrived() && Idle() && !loading; })) << State();
    Frames(10);
    EXPECT_TRUE(arrived());
    EXPECT_EQ(Count(built) - before, 1) << "one screen for the taps";
}

INSTANTIATE_TEST_SUITE_P(ByStyle, LessonScreenSwitchTest, ::testing::ValuesIn(switchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& row) { return row.param.name; });

} // namespace
} // namespace pelluvia::test
