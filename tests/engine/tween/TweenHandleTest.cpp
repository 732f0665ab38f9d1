/*
 * Checks single tweens: the kinds of value they can move, loops, options, control through the
 * handle, and shakes and punches. Without a delay, a tween starts on its first frame, where it
 * reads its start value and shows it, so n frames of progress take 1 + n frames; Goto and Complete
 * also work before that frame. Options that set the timing must come before the start. A finished
 * tween is killed and its handle goes inactive unless auto kill is off, and several tests tell the
 * end of a tween from that.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::RotateMode;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using ::testing::ElementsAre;
using tweentest::Tinted;

class TweenHandleTest : public tweentest::TweenFixture
{
protected:
    float X() const { return object.LocalPosition().x; }
};

// Values with fewer than four components are padded with zeros by the readers, so those components
// compare 0 with 0.
void ExpectNear(Vec4 actual, Vec4 expected, float tolerance = 1e-3f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// ---- kinds ----

// Each kind on a fresh object under a parent at (10, 0, 0): half way and at the end of a
// one-second linear tween.
TEST_F(TweenHandleTest, EachKindReachesItsValuesOnTime)
{
    // size serves the getter and setter case, whose lambdas keep a reference to the scene, so the
    // scene must outlive the tween.
    struct Scene
    {
        Object* object;
        Tinted* tint;
        Vec2 size{0.0f};
    };
    // make creates the tween without its ease, which the loop sets; read gives the current value
    // in the form of half and end.
    struct Case
    {
        const char* name;
        std::function<TweenHandle(engine::TweenManager&, Scene&)> make;
        std::function<Vec4(const Scene&)> read;
        Vec4 half;
        Vec4 end;
    };
    // World and local differ by the parent's 10 in x, so a kind that mixed them up would miss its
    // values.
    const auto position = [](const Scene& s) { return Vec4(s.object->Position(), 0.0f); };
    const auto local = [](const Scene& s) { return Vec4(s.object->LocalPosition(), 0.0f); };
    const auto scale = [](const Scene& s) { return Vec4(s.object->LocalScale(), 0.0f); };
    const auto euler = [](const Scene& s) { return Vec4(s.object->LocalEulerAngles(), 0.0f); };
    const auto color = [](const Scene& s)
    {
        const Color c = s.tint->GetColor();
        return Vec4(c.r, c.g, c.b, c.a);
    };
    const std::vector<Case> cases = {
        {"move",
         [](auto& t, Scene& s) {
             return t.Move(*s.object, {12, 2, 0}, 1.0f);
         },
         position,
         {11, 1, 0, 0},
         {12, 2, 0, 0}},
        {"move y",
         [](auto& t, Scene& s) { return t.MoveY(*s.object, 4, 1.0f); },
         position,
         {10, 2, 0, 0},
         {10, 4, 0, 0}},
        {"local move",
         [](auto& t, Scene& s) {
             return t.LocalMove(*s.object, {2, 4, -2}, 1.0f);
         },
         local,
         {1, 2, -1, 0},
         {2, 4, -2, 0}},
        {"local move x",
         [](auto& t, Scene& s) { return t.LocalMoveX(*s.object, -6, 1.0f); },
         local,
         {-3, 0, 0, 0},
         {-6, 0, 0, 0}},
        {"scale",
         [](auto& t, Scene& s) { return t.Scale(*s.object, 3.0f, 1.0f); },
         scale,
         {2, 2, 2, 0},
         {3, 3, 3, 0}},
        {"scale y",
         [](auto& t, Scene& s) { return t.ScaleY(*s.object, 0.0f, 1.0f); },
         scale,
         {1, 0.5f, 1, 0},
         {1, 0, 1, 0}},
        {"rotate full turns",
         [](auto& t, Scene& s) {
             // Full keeps the angles as given, so 720 is two turns and half way is 360; the
             // shortest way would not turn at all.
             return t.LocalRotate(*s.object, {0, 0, 720}, 1.0f, RotateMode::Full);
         },
         euler,
         {0, 0, 360, 0},
         {0, 0, 720, 0}},
        {"tint",
         [](auto& t, Scene& s) {
             return t.Tint(*s.tint, Color{0, 0, 1, 1}, 1.0f);
         },
         color,
         {0.5f, 0.5f, 1, 1},
         {0, 0, 1, 1}},
        {"fade",
         [](auto& t, Scene& s) { return t.Fade(*s.tint, 0.0f, 1.0f); },
         color,
         {1, 1, 1, 0.5f},
         {1, 1, 1, 0}},
        {"getter/setter",
         [](auto& t, Scene& s)
         {
             // t has a deduced type, so the word template is needed for < to open an argument
             // list.
             return t.template To<Vec2>(
                 *s.object, [&s] { return s.size; }, [&s](Vec2 v) { s.size = v; }, Vec2(2, 4), 1.0f);
         },
         [](const Scene& s) { return Vec4(s.size, 0, 0); },
         {1, 2, 0, 0},
         {2, 4, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object& parent = driver.world.CreateObject("parent");
        parent.SetLocalPosition({10, 0, 0});
        Object& child = driver.world.CreateObject("child", &parent);
        Scene scene{&child, &child.AddComponent<Tinted>()};
        // Replaces the default ease, OutQuad, under which half time is not half way.
        const TweenHandle tween = c.make(tweens, scene).SetEase(Ease::Linear);
        Frames(1 + 30);
        ExpectNear(c.read(scene), c.half);
        Frames(30);
        ExpectNear(c.read(scene), c.end);
        EXPECT_FALSE(tween.IsActive());
        driver.world.DestroyImmediate(parent);
    }
}

TEST_F(TweenHandleTest, ShortestRotationCrossesZeroInsteadOfTurningBack)
{
    // From 350 to 10 the short way is 20 degrees through 0, the long way 340 through 180.
    object.SetLocalEulerAngles({0, 0, 350});
    tweens.LocalRotate(object, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Frames(1 + 30);
    // One rotation can read as near 0 or near 360 degrees, since a quaternion and its negative
    // turn alike; min folds the two together.
    const float angle = glm::degrees(glm::angle(object.LocalRotation()));
    EXPECT_NEAR(std::min(angle, 360.0f - angle), 0.0f, 0.1f) << "half way is upright, not upside down";
    Frames(30);
    EXPECT_NEAR(object.LocalEulerAngles().z, 10.0f, 1e-2f);
}

TEST_F(TweenHandleTest, RelativeRotationAddsToTheCurrentAngle)
{
    object.SetLocalEulerAngles({0, 0, 90});
    tweens.LocalRotate(object, {0, 0, 179}, 0.5f, RotateMode::Full).SetRelative();
    Frames(1 + 30);
    // 90 + 179. Full works on the angles themselves, so the reading is not wrapped to -91.
    EXPECT_NEAR(object.LocalEulerAngles().z, 269.0f, 1e-3f);
}

TEST_F(TweenHandleTest, IncrementalLoopsKeepTurning)
{
    const TweenHandle clock = tweens.LocalRotate(object, {0, 0, -180}, 0.5f, RotateMode::Full)
                                  .SetRelative()
                                  .SetEase(Ease::Linear)
                                  .SetLoops(3, LoopType::Incremental);
    Frames(1 + 45);
    // 45 frames are 1.5 loops of -180; the third loop ends at -540, unwrapped.
    EXPECT_NEAR(object.LocalEulerAngles().z, -270.0f, 1e-2f);
    Frames(45);
    EXPECT_NEAR(object.LocalEulerAngles().z, -540.0f, 1e-3f);
    EXPECT_FALSE(clock.IsActive());
}

// ---- loops ----

TEST_F(TweenHandleTest, LoopTypesGiveTheirValuesAndEndValues)
{
    struct Case
    {
        LoopType type;
        int loops;
        float atOneAndAQuarterLoops;
        float end;
    };
    // 1.25 loops are a quarter into the second. Restart is at 2.5 again, yoyo at 10 - 2.5 = 7.5,
    // incremental at 10 + 2.5 = 12.5. A yoyo ends at 0 after an even number of loops and at 10
    // after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.5f, 10.0f},
        {LoopType::Yoyo, 2, 7.5f, 0.0f},
        {LoopType::Yoyo, 3, 7.5f, 10.0f},
        {LoopType::Incremental, 3, 12.5f, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops));
        // Each row starts from 0, as the row before leaves x at its end value.
        object.SetLocalPosition(Vec3(0.0f));
        int steps = 0;
        int completes = 0;
        const TweenHandle tween = tweens
                                      .LocalMoveX(object, 10.0f, 0.2f) // 12 frames a loop
                                      .SetEase(Ease::Linear)
                                      .SetLoops(c.loops, c.type)
                                      .OnStepComplete([&steps] { ++steps; })
                                      .OnComplete([&completes] { ++completes; });
        Frames(1 + 15);
        EXPECT_NEAR(X(), c.atOneAndAQuarterLoops, 1e-3f);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        Frames(12 * c.loops);
        EXPECT_NEAR(X(), c.end, 1e-4f);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenHandleTest, CompletingAnEndlessTweenEndsItsCurrentLoop)
{
    const TweenHandle pulse =
        tweens.LocalMoveX(object, 10.0f, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    // Counting from 0, loop 51 is under way, which runs back from 10 to 0.
    Frames(1 + 12 * 51 + 6); // half way back in an odd loop
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_TRUE(std::isinf(pulse.Duration()));
    pulse.Complete();
    EXPECT_FLOAT_EQ(X(), 0.0f) << "an odd loop of a yoyo ends at the start";
    EXPECT_THAT(journal, ElementsAre("complete"));
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenHandleTest, ReportsElapsedAndDurationWithAndWithoutLoops)
{
    const TweenHandle tween = tweens.LocalMoveX(object, 1.0f, 0.2f).SetLoops(3).SetDelay(0.5f);
    // 3 * 0.2; the delay is left out here too.
    EXPECT_FLOAT_EQ(tween.Duration(), 0.6f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.2f);
    // 30 frames of delay, then 0.25 s: one loop of 0.2 and 0.05 of the next.
    Frames(1 + 30 + 15);
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-4f) << "the delay is not counted";
    EXPECT_NEAR(tween.Elapsed(false), 0.05f, 1e-4f);
    EXPECT_EQ(tween.CompletedLoops(), 1);
}

// ---- options ----

TEST_F(TweenHandleTest, DelayLeavesTheTargetAloneAndReadsTheStartWhenItEnds)
{
    tweens.LocalMoveX(object, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Frames(10);
    // Still within the delay, so the move must take this as its start.
    object.SetLocalPosition({4, 0, 0});
    Frames(20);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("start"));
    Frames(30);
    EXPECT_NEAR(X(), 7.0f, 1e-3f) << "from 4, where the object was when the delay ended";
}

TEST_F(TweenHandleTest, RelativeMoveGoesByTheGivenAmount)
{
    object.SetLocalPosition({2, 1, 0});
    tweens.LocalMove(object, {1, -1, 0}, 0.1f).SetRelative();
    Frames(10);
    EXPECT_EQ(object.LocalPosition(), Vec3(3, 0, 0));
}

TEST_F(TweenHandleTest, SpeedBasedDurationFollowsFromTheDistance)
{
    object.SetLocalPosition({-2, 0, 0});
    const TweenHandle move =
        tweens.LocalMoveX(object, 8.0f, 5.0f).SetSpeedBased(); // 10 units at 5 per second
    // The distance, and with it the duration, is known only once the start is read.
    Frames(1);
    EXPECT_FLOAT_EQ(move.Duration(), 2.0f);
    Frames(119);
    EXPECT_TRUE(move.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenHandleTest, CompletingASpeedBasedTweenBeforeItStartsReachesTheEnd)
{
    // No frame runs, so Complete has to reach the end without the start having been read on a
    // frame.
    tweens.LocalMoveX(object, 10.0f, 1.0f).SetSpeedBased().Complete();
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(TweenHandleTest, SnappingWritesWholeUnits)
{
    tweens.LocalMove(object, {7, 3, 0}, 1.0f).SetSnapping();
    // The first frame and 60 more; ASSERT stops at the first broken one.
    for (int frame = 0; frame < 61; ++frame)
    {
        Frames(1);
        const Vec3 p = object.LocalPosition();
        ASSERT_EQ(p, glm::round(p)) << "frame " << frame;
    }
    EXPECT_EQ(object.LocalPosition(), Vec3(7, 3, 0));
}

TEST_F(TweenHandleTest, CustomEaseCurveShapesTheTween)
{
    // A step at 0.5: 24 frames are 0.4 s, still 0, and 36 are 0.6 s, already 1.
    tweens.LocalMoveX(object, 10.0f, 1.0f).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    Frames(1 + 24);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Frames(12);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(TweenHandleTest, TimingOptionsAreRefusedOnceStarted)
{
    const TweenHandle move = tweens.LocalMoveX(object, 10.0f, 1.0f);
    Frames(1);
    // Each option is refused with a warning but returns the handle, so the chain goes on. Had the
    // delay or the loops been taken, the move would still be active after 60 frames.
    move.SetDelay(5.0f).SetLoops(4).SetSpeedBased();
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_FLOAT_EQ(move.Duration(), 1.0f);
    Frames(60);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenHandleTest, DefaultEaseAppliesToNewTweens)
{
    EXPECT_EQ(tweens.DefaultEase(), Ease::OutQuad);
    tweens.SetDefaultEase(Ease::Linear);
    tweens.LocalMoveX(object, 10.0f, 1.0f);
    Frames(1 + 15);
    // OutQuad would give 4.375 here.
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
}

// ---- control ----

TEST_F(TweenHandleTest, GotoJumpsWithoutCallbacksUntilTheEnd)
{
    const TweenHandle move = tweens.LocalMoveX(object, 10.0f, 1.0f)
                                 .SetEase(Ease::Linear)
                                 .OnStart(Note("start"))
                                 .OnUpdate(Note("update"))
                                 .OnComplete(Note("complete"))
                                 .OnKill(Note("kill"));
    // The tween has not had a frame yet; the jump shows the value for 0.5 s but leaves OnStart to
    // the first frame that plays.
    move.Goto(0.5f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FALSE(move.IsPlaying());
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 5.0f) << "Goto without play leaves it paused";
    EXPECT_TRUE(journal.empty());

    move.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(X(), 2.5f) << "backwards too";
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("start", "update"));
    EXPECT_NEAR(X(), 2.5f + 10.0f * kFrame, 1e-3f) << "the next frame advances from there";

    journal.clear();
    // Reaching the end completes the tween even without play, and auto kill follows.
    move.Goto(1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_THAT(journal, ElementsAre("complete", "kill"));
}

TEST_F(TweenHandleTest, GotoLandsInTheRightLoop)
{
    const TweenHandle move =
        tweens.LocalMoveX(object, 10.0f, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 0.1 s into the way back, half of 10.
    move.Goto(0.3f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_EQ(move.CompletedLoops(), 1);
}

TEST_F(TweenHandleTest, CompletedTweenWithoutAutoKillCanRestart)
{
    // Without this the handle would go inactive on completion and Restart would have nothing to
    // act on.
    const TweenHandle move = tweens.LocalMoveX(object, 10.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(1 + 30);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_TRUE(move.IsActive());
    move.Restart();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(move.IsPlaying());
    // A restart has a first frame at the start again.
    Frames(1 + 15);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

// ---- shakes and punches ----

TEST_F(TweenHandleTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted)
{
    object.SetLocalPosition({1, 2, 3});
    tweens.ShakePosition(object, 0.5f, {2, 1, 0}, 20, 90.0f);
    float largest = 0.0f;
    // 0.5 s is 30 frames after the first.
    for (int frame = 0; frame < 31; ++frame)
    {
        Frames(1);
        const Vec3 offset = object.LocalPosition() - Vec3(1, 2, 3);
        EXPECT_LE(std::abs(offset.x), 2.0f + 1e-4f);
        EXPECT_LE(std::abs(offset.y), 1.0f + 1e-4f);
        EXPECT_EQ(offset.z, 0.0f) << "an axis without strength stays still";
        largest = std::max(largest, glm::length(offset));
    }
    // The bounds above hold for an object that never moves, so this proves that it shook.
    EXPECT_GT(largest, 0.3f);
    EXPECT_EQ(object.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(tweens.IsTweening(object));
}

TEST_F(TweenHandleTest, ShakeRepeatsWithTheSameSeed)
{
    const auto shakePath = [this](Object& o)
    {
        // Without the reset the second run would draw later numbers and could differ.
        tweens.SetRandomSeed(7);
        tweens.ShakeRotation(o, 0.25f, {0, 0, 30});
        std::vector<float> path;
        // One frame and the 15 of 0.25 s, so the first shake has ended before the second begins.
        for (int frame = 0; frame < 16; ++frame)
        {
            Frames(1);
            path.push_back(o.LocalEulerAngles().z);
        }
        return path;
    };
    Object& other = driver.world.CreateObject("other");
    EXPECT_EQ(shakePath(object), shakePath(other));
}

TEST_F(TweenHandleTest, PunchSwingsOutAndBackThenSettles)
{
    tweens.PunchScale(object, {0, 0.5f, 0}, 1.0f, 6, 1.0f);
    float highest = 1.0f;
    float lowest = 1.0f;
    for (int frame = 0; frame < 61; ++frame)
    {
        Frames(1);
        highest = std::max(highest, object.LocalScale().y);
        lowest = std::min(lowest, object.LocalScale().y);
        EXPECT_EQ(object.LocalScale().x, 1.0f);
    }
    // The punch adds 0.5 to 1. Frames sample the curve and may miss its peak, hence the wider
    // tolerance.
    EXPECT_NEAR(highest, 1.5f, 0.02f);
    EXPECT_LT(lowest, 1.0f) << "with elasticity 1 the backswing passes the start";
    EXPECT_EQ(object.LocalScale(), Vec3(1.0f));
}

} // namespace
