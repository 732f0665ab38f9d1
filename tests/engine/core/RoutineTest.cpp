/*
 * Covers the coroutines that components start and the world resumes frame by frame. A routine runs
 * at once up to its first wait; each driver step is one frame that moves time on and resumes the
 * waits that have come due. What ran is read from the fixture's log or from local flags. A routine
 * belongs to the component that started it, and is not resumed once that owner is destroyed.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

using engine::Component;
using engine::Routine;

struct Host final : Component
{
};

class RoutineTest : public ::testing::Test
{
protected:
    Host& MakeHost() { return driver.world.CreateObject("host").AddComponent<Host>(); }

    test::FrameDriver driver;
    std::vector<std::string> log;
};

Routine WaitScaled(std::vector<std::string>& log, float seconds)
{
    co_await engine::WaitSeconds(seconds);
    log.push_back("scaled");
}

Routine WaitReal(std::vector<std::string>& log, float seconds)
{
    co_await engine::WaitRealSeconds(seconds);
    log.push_back("real");
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroButRealWaitsGoOn)
{
    Host& host = MakeHost();
    host.StartRoutine(WaitScaled(log, 0.5f));
    host.StartRoutine(WaitReal(log, 0.5f));
    driver.world.GetTime().timeScale = 0.0f;
    // 40 steps of 1/60 s are about 0.67 s of real time, past the 0.5 s wait, while scaled time has
    // not moved.
    driver.Steps(40, 1.0 / 60.0);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    driver.world.GetTime().timeScale = 1.0f;
    // The scaled wait gets its time only now: 31 steps are about 0.517 s, one step beyond the 0.5
    // s it needs.
    driver.Steps(31, 1.0 / 60.0);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, NextRealTimeWaitIsTheEarliestPendingRealWait)
{
    auto& routines = driver.world.Routines();
    constexpr double none = std::numeric_limits<double>::infinity();
    EXPECT_EQ(routines.NextRealTimeWait(), none);
    Host& host = MakeHost();
    // A scaled wait never counts: the frame loop's real-time wake-up is for real waits only.
    host.StartRoutine(WaitScaled(log, 0.1f));
    EXPECT_EQ(routines.NextRealTimeWait(), none);
    // The clock must stand still between this reading and the two starts for the 1e-6 tolerance to
    // hold. The wait started second is due first, so the result has to be a minimum, not the
    // oldest wait.
    const double start = driver.world.GetTime().RealtimeSinceStartup();
    host.StartRoutine(WaitReal(log, 0.5f));
    host.StartRoutine(WaitReal(log, 0.25f));
    EXPECT_NEAR(routines.NextRealTimeWait(), start + 0.25, 1e-6);
    // After 20 steps, about 0.33 s, the scaled 0.1 s and the real 0.25 s waits are done, which
    // leaves the 0.5 s wait as the earliest.
    driver.Steps(20, 1.0 / 60.0);
    ASSERT_EQ(log, (std::vector<std::string>{"scaled", "real"}));
    EXPECT_NEAR(routines.NextRealTimeWait(), start + 0.5, 1e-6);
    driver.Steps(20, 1.0 / 60.0);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(routines.NextRealTimeWait(), none);
    // A stopped routine's wait is no longer due.
    const engine::RoutineHandle stopped = host.StartRoutine(WaitReal(log, 1.0f));
    routines.Stop(stopped.Id());
    EXPECT_EQ(routines.NextRealTimeWait(), none);
}

TEST_F(RoutineTest, RoutineRunsToFirstWaitAtOnceAndResumesNextFrame)
{
    Host& host = MakeHost();
    // The log comes in as a parameter because a coroutine's frame holds its parameters, while
    // captures stay in the lambda object and are lost with it.
    auto body = [](std::vector<std::string>& out) -> Routine
    {
        out.push_back("begin");
        co_await engine::NextFrame();
        out.push_back("after-frame");
    };
    host.StartRoutine(body(log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after-frame"}));
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwner)
{
    Host& host = MakeHost();
    bool resumed = false;
    auto body = [](bool& flag) -> Routine
    {
        co_await engine::WaitSeconds(0.1f);
        flag = true;
    };
    auto handle = host.StartRoutine(body(resumed));
    bool called = false;
    host.Invoke([&called] { called = true; }, 0.05f);
    EXPECT_TRUE(handle.IsRunning());
    driver.world.Destroy(host.GetObject());
    driver.Step();
    EXPECT_FALSE(handle.IsRunning());
    // Further frames give the routine and the delayed call a chance to fire, should either still
    // be held after the owner's end.
    driver.Steps(20);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(called);
    EXPECT_EQ(driver.world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ConditionWaitsArePolledOncePerFrame)
{
    Host& host = MakeHost();
    int polls = 0;
    bool ready = false;
    bool resumed = false;
    auto body = [](int& p, bool& r, bool& done) -> Routine
    {
        co_await engine::WaitUntil(
            [&]
            {
                ++p;
                return r;
            });
        done = true;
    };
    host.StartRoutine(body(polls, ready, resumed));
    EXPECT_EQ(polls, 0) << "the first poll is in the next frame";
    driver.Steps(3);
    EXPECT_EQ(polls, 3);
    ready = true;
    // The fourth poll sees ready set, and the routine goes on in that same frame.
    driver.Step();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(polls, 4);
}

// A condition written in the co_await expression may not own anything (GCC 12 destroys such a
// lambda twice: a captured shared_ptr freed its object while the routine still read it), while
// one that only points, or one named first, is taken as before.
TEST(RoutineConditionTest, AConditionMadeInTheWaitOwnsNothing)
{
    auto shared = std::make_shared<bool>(true);
    auto owning = [shared] { return *shared; };
    const bool* flag = shared.get();
    auto pointing = [flag] { return *flag; };
    // In is_constructible a bare type stands for a temporary and a type with & for a named object.
    // So the owning lambda is refused as a temporary but taken by name, while the pointing one,
    // which holds just a raw pointer, is taken even as a temporary.
    static_assert(!std::is_constructible_v<engine::WaitUntil, decltype(owning)>);
    static_assert(!std::is_constructible_v<engine::WaitWhile, decltype(owning)>);
    static_assert(std::is_constructible_v<engine::WaitUntil, decltype(owning)&>);
    static_assert(std::is_constructible_v<engine::WaitUntil, decltype(pointing)>);
    static_assert(std::is_constructible_v<engine::WaitWhile, decltype(pointing)>);
    EXPECT_TRUE(engine::WaitUntil(owning).condition());
    EXPECT_TRUE(engine::WaitWhile(pointing).condition());
}

TEST_F(RoutineTest, NestedRoutineRunsAndReturnsToCaller)
{
    Host& host = MakeHost();
    auto inner = [](std::vector<std::string>& out) -> Routine
    {
        out.push_back("inner-begin");
        co_await engine::NextFrame();
        out.push_back("inner-end");
    };
    // This lambda captures inner, so the lambda object itself must live as long as the routine; as
    // a named local of the test, it does.
    auto outer = [inner](std::vector<std::string>& out) -> Routine
    {
        out.push_back("outer-begin");
        co_await inner(out);
        out.push_back("outer-end");
    };
    host.StartRoutine(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One step resumes the inner routine and, as it ends, the outer one too; returning to the
    // caller costs no extra frame.
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, GuardedRoutineHandsExceptionFromNestedStepToCallback)
{
    Host& host = MakeHost();
    auto failing = []() -> Routine
    {
        co_await engine::NextFrame();
        throw std::runtime_error("stage failed");
    };
    auto outer = [failing]() -> Routine { co_await failing(); };
    std::string message;
    int calls = 0;
    // The exception is thrown a frame later, two routines deep. It passes out through the outer
    // co_await and reaches the callback as an exception_ptr.
    host.StartGuardedRoutine(outer(),
                             [&](std::exception_ptr error)
                             {
                                 ++calls;
                                 try
                                 {
                                     // Null means a normal end, and rethrowing a null pointer is
                                     // undefined behaviour, so it is tested first.
                                     if (error) std::rethrow_exception(error);
                                 }
                                 catch (const std::exception& e)
                                 {
                                     message = e.what();
                                 }
                             });
    // The throw comes in the first step; the other two show that the callback is not called again.
    driver.Steps(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(message, "stage failed");
}

TEST_F(RoutineTest, GuardedRoutineReportsNormalEndWithNull)
{
    Host& host = MakeHost();
    auto body = []() -> Routine { co_await engine::NextFrame(); };
    bool ended = false;
    // The flag turns true only if the callback runs and its error is null, so it checks both.
    host.StartGuardedRoutine(body(), [&](std::exception_ptr error) { ended = !error; });
    driver.Step();
    EXPECT_TRUE(ended);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndSkipsItsCallback)
{
    Host& host = MakeHost();
    bool resumed = false;
    bool callback = false;
    auto body = [](bool& flag) -> Routine
    {
        co_await engine::NextFrame();
        flag = true;
    };
    auto handle = host.StartGuardedRoutine(body(resumed), [&](std::exception_ptr) { callback = true; });
    handle.Stop();
    driver.Steps(2);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(callback);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdateInTheSameFrame)
{
    struct Late final : Component
    {
        void LateUpdate() override { (*out).push_back("late"); }
        std::vector<std::string>* out = nullptr;
    };
    Late& late = driver.world.CreateObject("late").AddComponent<Late>();
    // Must be set before the first step, because LateUpdate writes through this pointer.
    late.out = &log;
    // Gets the component started, so that LateUpdate is sure to run in the frame under test; the
    // entry made here is then cleared away.
    driver.Step();
    log.clear();
    auto body = [](std::vector<std::string>& out) -> Routine
    {
        co_await engine::NextFrame();
        out.push_back("frame");
        co_await engine::EndOfFrame();
        out.push_back("end");
    };
    late.StartRoutine(body(log));
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "late", "end"}));
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnerEndsCleanly)
{
    Host& host = MakeHost();
    bool after = false;
    auto body = [](Host& self, bool& flag) -> Routine
    {
        co_await engine::NextFrame();
        self.GetWorld().DestroyImmediate(self.GetObject());
        // The routine is still executing when its owner dies, so it runs on to this wait, where it
        // is dropped and not resumed.
        co_await engine::NextFrame();
        flag = true;
    };
    host.StartRoutine(body(host, after));
    driver.Steps(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(driver.world.Routines().RunningCount(), 0u);
}

} // namespace
