/*
 * Checks sequences, which place tweens, gaps and callbacks on one timeline and play them as a
 * single tween. The tests build a timeline through chained calls, advance the fixture's fake clock
 * by whole frames, then compare object positions and the journal of callbacks with hand-worked
 * values. Building comes before the first frame, because a started sequence takes no more entries.
 * Once appended, a tween is driven by its sequence: its own controls are refused and it ends with
 * the sequence, or earlier if its target is destroyed.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::SequenceHandle;
using engine::TweenHandle;
using ::testing::ElementsAre;

// Sequences of linear moves on two objects. Times are chosen in whole frames (1/60 s):
// frame 1 shows the start, frame 1 + n is n frames into the sequence.
class SequenceHandleTest : public tweentest::TweenFixture
{
protected:
    // Linear easing makes expected positions plain fractions of the distance.
    TweenHandle MoveX(Object& o, float to, float seconds)
    {
        return tweens.LocalMoveX(o, to, seconds).SetEase(Ease::Linear);
    }
    TweenHandle MoveY(Object& o, float to, float seconds)
    {
        return tweens.LocalMoveY(o, to, seconds).SetEase(Ease::Linear);
    }
    float X() const { return object.LocalPosition().x; }

    // The base class is built first, so driver is ready when this initializer runs.
    Object& other = driver.world.CreateObject("other");
};

TEST_F(SequenceHandleTest, AppendJoinAndInsertPlaceTweensOnTheTimeline)
{
    // Append starts at the current end, Join with the tween before it, Insert at the given time.
    // The inserted move reaches past 1 s and so pushes the end to 1.25, where the interval begins.
    const SequenceHandle sequence = tweens.Sequence(object)
                                        .Append(MoveX(object, 6.0f, 0.5f))       // 0 .. 0.5
                                        .Join(MoveY(object, 3.0f, 0.25f))        // 0 .. 0.25
                                        .Append(MoveX(object, 0.0f, 0.5f))       // 0.5 .. 1
                                        .Insert(0.25f, MoveX(other, 8.0f, 1.0f)) // 0.25 .. 1.25
                                        .AppendInterval(0.25f)                   // to 1.5
                                        .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    Frames(1 + 15); // 0.25
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    EXPECT_NEAR(object.LocalPosition().y, 3.0f, 1e-3f);
    EXPECT_NEAR(other.LocalPosition().x, 0.0f, 1e-3f);
    Frames(30); // 0.75: the second x move starts from where the first ended
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    // 0.5 s into its own second: half of 8.
    EXPECT_NEAR(other.LocalPosition().x, 4.0f, 1e-3f);
    Frames(30); // 1.25
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
    EXPECT_NEAR(other.LocalPosition().x, 8.0f, 1e-4f);
    EXPECT_TRUE(journal.empty()) << "the interval is still to run";
    Frames(15);
    EXPECT_THAT(journal, ElementsAre("complete"));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceHandleTest, CallbacksFireOnTheFrameTheirTimeIsReached)
{
    const SequenceHandle sequence =
        tweens.Sequence(object)
            .AppendCallback(Note("a"))                                       // 0.25
            .Append(MoveX(object, 1.0f, 0.5f).OnComplete(Note("move done"))) // 0.25 .. 0.75
            .AppendCallback(Note("c"))                                       // 0.75
            .InsertCallback(0.25f, Note("b"))                                // 0.5
            .PrependInterval(0.25f)                                          // moves all of it
            .OnComplete(Note("complete"));
    // 0.25 + 0.5; callbacks take no time.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.75f);
    using Events = std::vector<std::string>;
    // A time t falls on frame 1 + 60 t: 0.25 on 16, 0.5 on 31, 0.75 on 46. Frame 46 adds three
    // events, which come in timeline order, the sequence's own completion last.
    const std::vector<std::pair<int, Events>> expected = {
        {1, {}},     {15, {}},         {16, {"a"}}, // 0.25 s is reached on frame 1 + 15
        {30, {"a"}}, {31, {"a", "b"}}, {45, {"a", "b"}}, {46, {"a", "b", "move done", "c", "complete"}},
    };
    int frame = 0;
    for (const auto& [atFrame, events] : expected)
    {
        Frames(atFrame - frame);
        frame = atFrame;
        EXPECT_EQ(journal, events) << "after frame " << frame;
    }
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceHandleTest, CallbacksRunAfterTheTweensBeforeThem)
{
    // -1 lies outside the move's range, so it would show a callback that never ran.
    float seen = -1.0f;
    tweens.Sequence(object).Append(MoveX(object, 4.0f, 0.1f)).AppendCallback([&] { seen = X(); });
    Frames(10);
    EXPECT_FLOAT_EQ(seen, 4.0f);
}

TEST_F(SequenceHandleTest, LoopsReplayOrMirrorTheTimeline)
{
    struct Case
    {
        LoopType type;
        float end;
        int callbacks;
    };
    const Case cases[] = {{LoopType::Restart, 6.0f, 3}, {LoopType::Yoyo, 0.0f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The row before leaves the object at its end and events in the journal.
        object.SetLocalPosition(engine::Vec3(0.0f));
        journal.clear();
        int steps = 0;
        tweens.Sequence(object)
            .Append(MoveX(object, 3.0f, 0.25f))
            .Append(MoveX(object, 6.0f, 0.25f))
            .InsertCallback(0.25f, Note("middle"))
            .SetLoops(c.type == LoopType::Yoyo ? 2 : 3, c.type)
            .OnStepComplete([&steps] { ++steps; });
        Frames(1 + 39); // 0.15 s into the second loop
        // 39 frames are one loop of 30 and 9 more, 0.15 s. Restart is at 3 * 0.15 / 0.25 = 1.8;
        // yoyo has run back from 0.5 to 0.35 s, 3 + 3 * 0.1 / 0.25 = 4.2.
        EXPECT_NEAR(X(), c.type == LoopType::Yoyo ? 4.2f : 1.8f, 1e-3f);
        Frames(120);
        EXPECT_NEAR(X(), c.end, 1e-4f);
        EXPECT_EQ(static_cast<int>(journal.size()), c.callbacks) << "once per pass over its time";
        EXPECT_EQ(steps, c.type == LoopType::Yoyo ? 2 : 3);
    }
}

TEST_F(SequenceHandleTest, GotoShowsTheTimeWithoutRunningCallbacks)
{
    const SequenceHandle sequence = tweens.Sequence(object)
                                        .Append(MoveX(object, 4.0f, 0.5f).OnComplete(Note("first done")))
                                        .AppendCallback(Note("half"))
                                        .Append(MoveX(object, 0.0f, 0.5f))
                                        .AppendCallback(Note("end"))
                                        .OnComplete(Note("complete"));
    // Half way through the second move, 4 to 0. The jump passes 0.5 s, where two callbacks lie,
    // and fires neither.
    sequence.Goto(0.75f);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    EXPECT_TRUE(journal.empty());
    sequence.Goto(0.25f);
    EXPECT_NEAR(X(), 2.0f, 1e-4f) << "back into the first move";
    // Plays on from the jump: 0.25 s remain, 15 frames.
    sequence.Goto(0.75f, true);
    Frames(1 + 15);
    EXPECT_THAT(journal, ElementsAre("end", "complete")) << "only what is played after the jump fires";
    EXPECT_NEAR(X(), 0.0f, 1e-4f);
}

TEST_F(SequenceHandleTest, CompleteRunsTheRemainingCallbacksOnlyWhenAsked)
{
    for (const bool withCallbacks : {false, true})
    {
        SCOPED_TRACE(withCallbacks);
        journal.clear();
        object.SetLocalPosition(engine::Vec3(0.0f));
        const SequenceHandle sequence = tweens.Sequence(object)
                                            .Append(MoveX(object, 4.0f, 0.5f).OnComplete(Note("move done")))
                                            .AppendCallback(Note("callback"))
                                            .OnComplete(Note("complete"));
        Frames(5);
        // Both passes end at 4 and complete the sequence; the flag decides only about the
        // callbacks inside the timeline.
        sequence.Complete(withCallbacks);
        EXPECT_FLOAT_EQ(X(), 4.0f);
        if (withCallbacks)
            EXPECT_THAT(journal, ElementsAre("move done", "callback", "complete"));
        else
            EXPECT_THAT(journal, ElementsAre("complete"));
    }
}

TEST_F(SequenceHandleTest, NestedTweensBelongToTheSequence)
{
    const TweenHandle move = MoveX(object, 4.0f, 1.0f).OnKill(Note("nested kill"));
    const SequenceHandle sequence = tweens.Sequence(object).Append(move).OnKill(Note("sequence kill"));
    EXPECT_EQ(tweens.Count(), 1u) << "the nested tween is no longer a tween of its own";
    Frames(1 + 30);
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(move.IsPlaying());
    EXPECT_NEAR(move.Elapsed(), 0.5f, 1e-3f);

    // Each of these two calls logs one warning and changes nothing.
    move.Kill();
    move.Pause();
    EXPECT_EQ(warnings.size(), 2u) << "nested tweens are controlled through their sequence";
    EXPECT_TRUE(move.IsActive());

    sequence.Pause();
    EXPECT_FALSE(move.IsPlaying());
    // Ends the nested tween too; its kill callback comes before the sequence's.
    sequence.Kill();
    EXPECT_FALSE(move.IsActive());
    EXPECT_THAT(journal, ElementsAre("nested kill", "sequence kill"));
}

TEST_F(SequenceHandleTest, NestedTweenWhoseTargetDiesDropsOutQuietly)
{
    // Moves other, while the sequence belongs to object, so the target can die alone.
    const TweenHandle doomed =
        MoveX(other, 5.0f, 0.5f).OnComplete(Note("doomed done")).OnKill(Note("doomed kill"));
    tweens.Sequence(object)
        .Append(MoveX(object, 2.0f, 0.5f))
        .Join(doomed)
        .Append(MoveX(object, 4.0f, 0.5f))
        .OnComplete(Note("complete"));
    Frames(1 + 15);
    // At 0.25 s, with half of the doomed move to go. It fires neither complete nor kill, and the
    // rest of the timeline plays to its end.
    driver.world.DestroyImmediate(other);
    EXPECT_FALSE(doomed.IsActive());
    Frames(60);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_THAT(journal, ElementsAre("complete"));
}

TEST_F(SequenceHandleTest, SequenceEndsQuietlyWithItsOwner)
{
    // Owns the sequence but is moved by nothing in it; the nested tween's target lives on, yet
    // stops.
    Object& owner = driver.world.CreateObject("owner");
    const TweenHandle move = MoveX(object, 4.0f, 1.0f).OnKill(Note("nested kill"));
    const SequenceHandle sequence =
        tweens.Sequence(owner).Append(move).AppendCallback(Note("callback")).OnKill(Note("kill"));
    Frames(1 + 30);
    driver.world.DestroyImmediate(owner);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(move.IsActive());
    // Taken after the end, so later writes would show.
    const float x = X();
    Frames(60);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceHandleTest, RefusesTweensThatCannotBeNested)
{
    const TweenHandle running = MoveX(other, 1.0f, 1.0f);
    Frames(1);
    // Refused in turn: a tween already started, one without an end, one whose duration is unknown
    // until it starts, and an empty handle. Appending the sequence to itself is the fifth.
    const SequenceHandle sequence = tweens.Sequence(object)
                                        .Append(running)
                                        .Append(MoveX(object, 1.0f, 1.0f).SetLoops(-1))
                                        .Append(MoveX(object, 1.0f, 1.0f).SetSpeedBased())
                                        .Append(TweenHandle());
    sequence.Append(sequence);
    EXPECT_EQ(warnings.size(), 5u);
    // A refused tween leaves no gap on the timeline.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.0f);
    EXPECT_TRUE(running.IsPlaying()) << "a refused tween carries on by itself";

    const SequenceHandle started = tweens.Sequence(object).AppendInterval(1.0f);
    Frames(1);
    // The chain goes on after a refusal, so both calls warn: 5 + 2 = 7.
    started.Append(MoveX(object, 1.0f, 1.0f)).AppendCallback(Note("late"));
    EXPECT_EQ(warnings.size(), 7u);
    EXPECT_FLOAT_EQ(started.Duration(), 1.0f);
}

TEST_F(SequenceHandleTest, SequencesNestAndKeepAsTweenHandles)
{
    const SequenceHandle inner =
        tweens.Sequence(object).Append(MoveX(object, 2.0f, 0.25f)).Append(MoveX(object, 0.0f, 0.25f));
    const TweenHandle kept = tweens.Sequence(object)
                                 .Append(inner)
                                 .Append(MoveY(object, 1.0f, 0.5f))
                                 .SetLoops(2)
                                 .OnComplete(Note("complete"));
    // 0.25 + 0.25 + 0.5 makes 1 s a loop, twice.
    EXPECT_FLOAT_EQ(kept.Duration(), 2.0f);
    // 75 frames are 1.25 s: one loop and 0.25 s, where the inner sequence turns round and the y
    // move has yet to begin again.
    Frames(1 + 15 + 60);
    EXPECT_NEAR(X(), 2.0f, 1e-3f) << "second loop, inner sequence at its peak";
    EXPECT_NEAR(object.LocalPosition().y, 0.0f, 1e-3f) << "restart loops rewind the whole timeline";
    Frames(45);
    EXPECT_THAT(journal, ElementsAre("complete"));
    EXPECT_NEAR(object.LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(SequenceHandleTest, NestedDelayShiftsTheTweenWithinItsPlace)
{
    // The delay takes up room: 0 .. 0.25 waits, 0.25 .. 0.75 moves, and the callback follows at
    // 0.75.
    const SequenceHandle sequence =
        tweens.Sequence(object).Append(MoveX(object, 6.0f, 0.5f).SetDelay(0.25f)).AppendCallback(Note("end"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.75f);
    Frames(1 + 15);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    Frames(15);
    EXPECT_THAT(journal, ElementsAre("end"));
}

} // namespace
