#include "tests/player/AppLessonFixture.h"

#include "app/AppCamera.h"
#include "app/DeveloperBuild.h"
#include "devtools/AutoTest.h"
#include "tasks/framework/HandHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelluvia::test
{
namespace
{

// The driver watching a real task of a preloaded lesson on the fake clock.
class AutoTestInLessonTest : public AppLessonTest
{
protected:
    // Opens lesson 101 and goes forward to its first choose-answers task, which the hand plays.
    TaskScript* OpenFirstTaskWithAScreen()
    {
        AppCamera::Create(driver.world, driver.world.GetScreen().width, driver.world.GetScreen().height);
        if (!StartApp()) return nullptr;
        lesson = Lesson::GetLessonByNumber(101);
        if (!lesson || !lesson->IsDownloaded()) return nullptr;
        lesson->SetCurrent("");
        PelluviaController::LoadLesson(false);
        if (!Play([] { return Scene() && Scene()->ShowingLessonInfo() && Settled(); }, 30.0f)) return nullptr;
        for (int step = 0; step < 10; ++step)
        {
            const int from = lesson->currentTaskIdx;
            Navigation()->GoForward(false);
            Play([&] { return !Scene() || (RunningTask() && lesson->currentTaskIdx != from); }, 150.0f);
            TaskScript* screen = RunningTask();
            if (!screen) return nullptr;
            if (!dynamic_cast<TaskErrorScript*>(screen) && screen->currentTask &&
                screen->currentTask->type == "choose_answers")
                return screen;
        }
        return nullptr;
    }

    std::shared_ptr<Lesson> lesson;
};

TEST_F(AutoTestInLessonTest, ATaskLeftNotDoneBeyondItsLimitIsCountedAndMovedOn)
{
    if constexpr (!kDeveloperBuild) return;
    TaskScript* screen = OpenFirstTaskWithAScreen();
    ASSERT_TRUE(screen) << State() << Problems();
    const int index = lesson->currentTaskIdx;
    const int taskId = screen->currentTask->taskId;
    // No hand: the task stays as it opened.
    PelluviaController::IsDisableHandHelper = true;
    AutoTest::SwitchAutoTest(true);
    ASSERT_TRUE(AutoTest::IsInstance());
    EXPECT_EQ(AutoTest::Instance()->WatchedTask(), screen) << "switched on inside a task, it watches it";
    EXPECT_TRUE(AutoTest::Instance()->IsCheckOnNotDone());

    Play([] { return false; }, AutoTest::taskTimeLimit - 5.0f);
    EXPECT_EQ(lesson->currentTaskIdx, index);
    EXPECT_TRUE(AutoTest::state.tryCountListOfAutoTest.empty());

    ASSERT_TRUE(Play([&] { return lesson->currentTaskIdx != index; }, 30.0f)) << State() << Problems();
    EXPECT_EQ(AutoTest::state.tryCountListOfAutoTest.at(101), 1);
    EXPECT_EQ(AutoTest::state.notDoneLessonAutoTestList.at(101)->count(taskId), 1u);
    ASSERT_TRUE(Scene());
    EXPECT_EQ(Scene()->notDoneTasksAutoTestList->count(taskId), 1u);
    EXPECT_EQ(AutoTest::state.notDoneLessonAutoTestList.at(101), Scene()->notDoneTasksAutoTestList)
        << "the test keeps the scene's own table, not a copy";
    EXPECT_TRUE(AutoTest::state.failedTasksList.empty()) << "the lesson has a try left";
    AutoTest::SwitchAutoTest(false);
}

TEST_F(AutoTestInLessonTest, AHandThatStoppedIsStartedAgainAfterFifteenSeconds)
{
    if constexpr (!kDeveloperBuild) return;
    TaskScript* screen = OpenFirstTaskWithAScreen();
    ASSERT_TRUE(screen) << State() << Problems();
    AutoTest::SwitchAutoTest(true);
    ASSERT_TRUE(AutoTest::IsInstance());
    const AutoTest& test = *AutoTest::Instance();
    ASSERT_TRUE(HandHelper::isGameObject());
    HandHelper::isGameObject()->AnimHelperStop(true);
    EXPECT_TRUE(AutoTest::state.isInterupt) << "the stop counts as an interruption of the hand";
    // The task's idle hint would bring a hand of its own (and could play the task to its end)
    // before the watchdog's limit: hands stay off until just before it.
    PelluviaController::IsDisableHandHelper = true;

    // The watchdog counts while no hand script runs and restarts one once it passes its limit.
    float peak = 0.0f;
    ASSERT_TRUE(Play(
        [&]
        {
            const float now = test.TimeFromStartOfAutoTest();
            if (now > AutoTest::handWatchdogLimit - 1.0f) PelluviaController::IsDisableHandHelper = false;
            const bool restarted = peak > AutoTest::handWatchdogLimit - 0.5f && now < peak;
            peak = std::max(peak, now);
            return restarted;
        },
        60.0f))
        << "peak " << peak;
    EXPECT_LE(peak, AutoTest::handWatchdogLimit + 0.05f);
    EXPECT_TRUE(HandHelper::isAnimation()) << "the task's hand script runs again";
    AutoTest::SwitchAutoTest(false);
}

} // namespace
} // namespace pelluvia::test
