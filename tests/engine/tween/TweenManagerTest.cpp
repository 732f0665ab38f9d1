/*
 * Runs tweens frame by frame against a test world and checks three things after each run: the
 * target's position, what the handle reports, and the journal of callback names in the order they
 * fired. The fixture supplies the shared world, the object, the tween system and the journal. A
 * new tween spends its first frame showing its start value and advances from the next, at sixty
 * frames a second, so frame counts are written as 1 + n. Where a test clears the journal part way,
 * only later callbacks count. The cases cover ending a tween, losing its target, timing within a
 * frame, control by target or id, and exceptions.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "tests/engine/tween/TweenFixture.h"

#include "tests/support/FrameDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using engine::Color;
using engine::Ease;
using engine::Handle;
using engine::Object;
using engine::TweenHandle;
using engine::TweenManager;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using tweentest::Tinted;

class TweenManagerTest : public tweentest::TweenFixture
{
protected:
    // A one-second linear move of `object` along x from 0 to 10, noting every callback.
    TweenHandle NotedMove()
    {
        // On-update is left out because it would fill the journal with an entry per frame; tests
        // that need it chain it on themselves.
        return tweens.LocalMoveX(object, 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnStart(Note("start"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    }
    float X() const { return object.LocalPosition().x; }
};

// ---- kill and complete ----

TEST_F(TweenManagerTest, CompletingRunsOnCompleteOnceThenOnKill)
{
    const TweenHandle move = NotedMove();
    // The first frame shows x = 0 without advancing, then 60 steps of 1/60 s make up the full
    // second.
    Frames(1 + 60);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_THAT(journal, ElementsAre("start", "complete", "kill"));
    EXPECT_FALSE(move.IsActive()) << "auto-kill ends a completed tween";
    // More frames after the end would expose a callback that fires a second time.
    Frames(10);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(TweenManagerTest, KillWithoutCompletingRunsOnKillOnly)
{
    const TweenHandle move = NotedMove();
    // Thirty of sixty linear steps put x at 10 * 30/60 = 5, where the kill must leave it.
    Frames(1 + 30);
    move.Kill();
    EXPECT_NEAR(X(), 5.0f, 1e-3f) << "the value stays where the kill found it";
    EXPECT_THAT(journal, ElementsAre("start", "kill"));
    EXPECT_FALSE(move);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToTheEndThenRunsCompleteAndKill)
{
    const TweenHandle move = NotedMove();
    // Ten steps only bring x to about 1.67, so the 10 found below can only come from the jump to
    // the end.
    Frames(1 + 10);
    move.Kill(true);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_THAT(journal, ElementsAre("start", "complete", "kill"));
}

TEST_F(TweenManagerTest, KillWithCompleteWorksBeforeTheFirstFrame)
{
    object.SetLocalPosition({4.0f, 0.0f, 0.0f});
    // No frame runs in this test and the two-second delay is still whole, so the end value and
    // both callbacks must come out of the Kill call itself.
    NotedMove().SetDelay(2.0f).Kill(true);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_THAT(journal, ElementsAre("complete", "kill")) << "it never played, so it never started";
}

TEST_F(TweenManagerTest, KilledTweenNeverFiresAgain)
{
    const TweenHandle move = NotedMove().SetAutoKill(false).OnUpdate(Note("update"));
    // Two frames are enough to fill the journal with start and update entries, which are cleared
    // after the kill so that only late callbacks would show.
    Frames(2);
    move.Kill();
    journal.clear();
    // Each of these calls could revive or finish a live tween. Through the handle of a killed one
    // they must do nothing, even with auto-kill off, and the 90 frames that follow would reveal a
    // tween that had started again.
    move.Complete();
    move.Restart();
    move.Goto(1.0f);
    move.Kill(true);
    Frames(90);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenManagerTest, CompleteKeepsATweenWithoutAutoKillUntilKilled)
{
    const TweenHandle move = NotedMove().SetAutoKill(false);
    Frames(1);
    // With auto-kill off, completing stops the tween at its end but keeps it registered, so the
    // handle reads complete and active, yet not playing.
    move.Complete();
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_TRUE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());
    move.Complete();
    EXPECT_THAT(journal, ElementsAre("start", "complete")) << "completing twice completes once";
    // The tween is already complete, so asking the kill to complete it adds only the kill entry.
    move.Kill(true);
    EXPECT_THAT(journal, ElementsAre("start", "complete", "kill"));
}

// A callback may end its own tween in any way; the tween must stop cleanly and fire nothing
// twice.
TEST_F(TweenManagerTest, KillingFromItsOwnCallbackIsSafe)
{
    struct Case
    {
        const char* name;
        bool fromComplete; // else from on-update, half way
        std::function<void(const TweenHandle&)> action;
        // An action taken in on-update without completing leaves x near 5; the others end at 10.
        float expectedX;
        // The whole journal in order. No start entry appears in it because the tweens of this test
        // are given no on-start callback.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"kill from update", false, [](const TweenHandle& t) { t.Kill(); }, 5.0f, {"kill"}},
        {"kill(true) from update",
         false,
         [](const TweenHandle& t) { t.Kill(true); },
         10.0f,
         {"complete", "kill"}},
        {"complete from update",
         false,
         [](const TweenHandle& t) { t.Complete(); },
         10.0f,
         {"complete", "kill"}},
        {"kill from complete", true, [](const TweenHandle& t) { t.Kill(); }, 10.0f, {"complete", "kill"}},
        {"kill(true) from complete",
         true,
         [](const TweenHandle& t) { t.Kill(true); },
         10.0f,
         {"complete", "kill"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one object and one journal, so both are reset; otherwise the second case
        // would start from x = 5, where the first one left it.
        object.SetLocalPosition(Vec3(0.0f));
        journal.clear();
        auto handle = std::make_shared<TweenHandle>();
        *handle = tweens.LocalMoveX(object, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
        // Holds its own copy of the shared handle and of the action, so the callback can reach its
        // own tween whenever it runs.
        const auto act = [handle, action = c.action] { action(*handle); };
        if (c.fromComplete)
        {
            // Setting on-complete again replaces the noted one above, so the entry is written here
            // by hand. It goes in before the action, which keeps complete ahead of any kill entry
            // the action causes.
            handle->OnComplete(
                [this, act]
                {
                    journal.push_back("complete");
                    act();
                });
        }
        else
        {
            handle->OnUpdate(
                [this, act]
                {
                    // The margin absorbs rounding, so the action runs at step 30 and not one step
                    // later. The condition stays true from there on, so a tween that kept updating
                    // would act again.
                    if (X() >= 5.0f - 1e-3f) act();
                });
        }
        // Ten steps more than the tween needs, so that one which failed to stop would run on to 10
        // and complete.
        Frames(1 + 70);
        EXPECT_NEAR(X(), c.expectedX, 1e-3f);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FALSE(handle->IsActive());
    }
}

TEST_F(TweenManagerTest, RestartFromOnCompleteReplaysInsteadOfAutoKilling)
{
    int completions = 0;
    // The callback is built before the handle is assigned. Capturing the shared pointer, not the
    // handle's value, lets it see the handle stored afterwards.
    auto handle = std::make_shared<TweenHandle>();
    *handle = tweens.LocalMoveX(object, 10.0f, 0.5f)
                  .OnComplete(
                      [&completions, handle]
                      {
                          // The first and second completions restart the tween and the third does
                          // not, so auto-kill takes effect only then. Three runs of 30 steps fit
                          // well within the 200 frames.
                          if (++completions < 3) handle->Restart();
                      });
    Frames(200);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(handle->IsActive());
}

TEST_F(TweenManagerTest, CallbackMayReplaceItself)
{
    auto handle = std::make_shared<TweenHandle>();
    std::string captured(64, 'x'); // large enough to live outside the function object
    *handle = tweens.LocalMoveX(object, 1.0f, 0.1f)
                  .OnUpdate(
                      [this, handle, captured]
                      {
                          // This replaces the very function that is running. The captured string
                          // is read only afterwards, so the running function and its captures must
                          // stay alive until it returns, whatever the tween now holds.
                          handle->OnUpdate(Note("second"));
                          journal.push_back(captured.substr(0, 5));
                      });
    // Each of the three frames fires on-update once, the first included. The tween lasts six
    // steps, so it is still playing and no frame goes without an update.
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("xxxxx", "second", "second"));
}

// ---- targets ----

TEST_F(TweenManagerTest, TweenDiesQuietlyWithItsDestroyedTarget)
{
    const TweenHandle move = NotedMove().OnUpdate(Note("update"));
    Frames(1 + 30);
    journal.clear();
    // The object goes only when the frame ends, so the tween still gets one update in the next
    // frame. After that it is dropped without on-kill, unlike a tween that is killed.
    driver.world.Destroy(object);
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_THAT(journal, ElementsAre("update"))
        << "a deferred destroy lets the frame play out; no kill follows";
    journal.clear();
    Frames(60);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenManagerTest, TargetDestroyedInsideACallbackStopsThatStep)
{
    // The target vanishes in the middle of a step, after the first on-update. Nothing later may
    // run, neither in that step nor in the following frames, although 20 frames would be enough
    // for this six-step tween to complete.
    const TweenHandle move = tweens.LocalMoveX(object, 10.0f, 0.1f)
                                 .OnUpdate([this] { driver.world.DestroyImmediate(object); })
                                 .OnStepComplete(Note("step"))
                                 .OnComplete(Note("complete"))
                                 .OnKill(Note("kill"));
    Frames(20);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenManagerTest, NothingIsWrittenToADestroyedComponent)
{
    Object& owner = driver.world.CreateObject("owner");
    Tinted& tint = owner.AddComponent<Tinted>();
    const TweenHandle fade = tweens.Fade(tint, 0.0f, 1.0f).OnKill(Note("kill"));
    Frames(1 + 10);
    // Read while the component still exists; it shows that the fade had really been writing before
    // its target goes.
    const int writes = tint.writes;
    EXPECT_GT(writes, 0);
    const Handle<Tinted> alive(tint);
    driver.world.DestroyImmediate(tint);
    EXPECT_FALSE(fade.IsActive()) << "the component was the target, the object lives on";
    Frames(60);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenManagerTest, GetterSetterTweenEndsWithItsOwner)
{
    Object& owner = driver.world.CreateObject("owner");
    float volume = 1.0f;
    int writes = 0;
    // The getter and setter work on local variables that tell the tween nothing about lifetime, so
    // the owner passed first decides when it ends.
    const TweenHandle fade = tweens.To<float>(
        owner, [&volume] { return volume; },
        [&](float v)
        {
            volume = v;
            ++writes;
        },
        0.0f, 1.0f);
    Frames(1 + 30);
    EXPECT_LT(volume, 1.0f);
    const int before = writes;
    // Half of the second is still to run, so a tween that outlived its owner would raise the write
    // count in the frames below.
    driver.world.DestroyImmediate(owner);
    Frames(60);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenManagerTest, CreatingOnADestroyedTargetReturnsAnInactiveHandle)
{
    driver.world.DestroyImmediate(object);
    const TweenHandle move = tweens.LocalMoveX(object, 1.0f, 1.0f);
    EXPECT_FALSE(move.IsActive());
    // The refused creation leaves one warning in the fixture's list and an inactive handle instead
    // of throwing.
    EXPECT_EQ(warnings.size(), 1u);
    move.SetDelay(1.0f).Kill(true); // harmless on an inactive handle
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenManagerTest, HandlesReadInactiveOnceTheirWorldIsGone)
{
    TweenHandle kept;
    {
        // A world of its own, which goes out of scope with its tween system while the handle stays
        // behind.
        test::FrameDriver other;
        Object& o = other.world.CreateObject("o");
        kept = other.world.GetOrAddSystem<TweenManager>().LocalMoveX(o, 1.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    // An inactive handle reads a duration of zero, not the one second the tween was made with.
    EXPECT_EQ(kept.Duration(), 0.0f);
}

// ---- timing ----

TEST_F(TweenManagerTest, TimeScaleZeroFreezesScaledTweensAndRunsUnscaledOnes)
{
    Object& other = driver.world.CreateObject("other");
    const TweenHandle scaled = tweens.LocalMoveX(object, 10.0f, 0.5f).SetEase(Ease::Linear);
    const TweenHandle unscaled =
        tweens.LocalMoveX(other, 10.0f, 0.5f).SetEase(Ease::Linear).SetUnscaledTime();
    // Six of thirty steps put x at 2, leaving 0.4 s to run.
    Frames(1 + 6);
    const float frozenAt = object.LocalPosition().x;
    driver.world.GetTime().timeScale = 0.0f;
    // Far more than the 24 steps left, so the unscaled tween finishes while the scaled one stays
    // active, still playing but not moving.
    Frames(60);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, frozenAt);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 10.0f);
    EXPECT_FALSE(unscaled.IsActive());

    driver.world.GetTime().timeScale = 2.0f;
    Frames(12); // 0.4 s of scaled time passes in 0.2 s
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 10.0f);
}

// Records, in LateUpdate, where its object is; can make a tween in Update or LateUpdate.
class Probe final : public engine::Component
{
public:
    std::function<void()> inUpdate;
    std::function<void()> inLateUpdate;
    std::vector<float> seen;

    void Update() override
    {
        // The hook is emptied before it is called, so it runs once, and may store a new hook for a
        // later frame without losing it.
        if (inUpdate) std::exchange(inUpdate, nullptr)();
    }
    void LateUpdate() override
    {
        // Recorded before the hook runs, so a tween made in the hook can show no earlier than the
        // next entry.
        seen.push_back(GetObject().LocalPosition().x);
        if (inLateUpdate) std::exchange(inLateUpdate, nullptr)();
    }
};

TEST_F(TweenManagerTest, TweenMadeInUpdateShowsItsStartBeforeLateUpdateOfThatFrame)
{
    Probe& probe = object.AddComponent<Probe>();
    Frames(1); // Start runs; Update runs from this frame on
    // The length is exactly two steps, so from -1 to 1 the object must be seen at -1, 0 and 1.
    probe.inUpdate = [this] { tweens.LocalMoveX(object, 1.0f, 2.0f * kFrame).SetEase(Ease::Linear); };
    object.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    // Drops the entry made by the warm-up frame.
    probe.seen.clear();
    Frames(3);
    // First frame: start shown (no time advanced); then one frame each.
    EXPECT_THAT(probe.seen,
                ElementsAre(FloatNear(-1.0f, 1e-5f), FloatNear(0.0f, 1e-5f), FloatNear(1.0f, 1e-5f)));
}

TEST_F(TweenManagerTest, ZeroLengthTweenMadeInUpdateIsAtItsEndByLateUpdate)
{
    Probe& probe = object.AddComponent<Probe>();
    Frames(1);
    // With no length there is nothing to wait for: the end is written and on-complete fires in the
    // frame of creation, before LateUpdate records the position.
    probe.inUpdate = [this] { tweens.LocalMoveX(object, 3.0f, 0.0f).OnComplete(Note("complete")); };
    probe.seen.clear();
    Frames(1);
    EXPECT_THAT(probe.seen, ElementsAre(3.0f));
    EXPECT_THAT(journal, ElementsAre("complete"));
}

TEST_F(TweenManagerTest, TweenMadeAfterTheTweenPhaseWaitsForTheNextFrame)
{
    Probe& probe = object.AddComponent<Probe>();
    Frames(1);
    // The tweens have already been stepped when LateUpdate runs, so even a zero-length tween shows
    // only in the second entry.
    probe.inLateUpdate = [this] { tweens.LocalMoveX(object, 1.0f, 0.0f); };
    probe.seen.clear();
    Frames(2);
    EXPECT_THAT(probe.seen, ElementsAre(0.0f, 1.0f));
}

TEST_F(TweenManagerTest, TweenMadeInATweenCallbackWaitsForTheNextFrame)
{
    Object& other = driver.world.CreateObject("other");
    // The inner tween is made while the tweens are being stepped. It must not join that same pass,
    // or a chain of zero-length tweens could run on within one frame.
    tweens.LocalMoveX(object, 1.0f, 0.0f).OnComplete([&] { tweens.LocalMoveX(other, 5.0f, 0.0f); });
    Frames(1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 5.0f);
}

TEST_F(TweenManagerTest, OneSecondTweenCompletesSixtyFramesAfterItsFirst)
{
    const TweenHandle move = tweens.LocalMoveX(object, 1.0f, 1.0f);
    // One step short of a full second, so the next frame must be the one that ends it.
    Frames(1 + 59);
    EXPECT_TRUE(move.IsActive());
    Frames(1);
    EXPECT_FALSE(move.IsActive());
}

// ---- control by target and id ----

TEST_F(TweenManagerTest, KillsByTargetTouchOnlyThatTarget)
{
    Object& other = driver.world.CreateObject("other");
    Tinted& tint = object.AddComponent<Tinted>();
    tweens.LocalMoveX(object, 1.0f, 1.0f);
    tweens.Scale(object, 2.0f, 1.0f);
    tweens.Fade(tint, 0.0f, 1.0f);
    tweens.LocalMoveX(other, 1.0f, 1.0f);
    // The sequence belongs to the object although the tween inside it moves the other one. Killing
    // by the object takes both, so the two left at the end are the fade and the other object's own
    // move.
    tweens.Sequence(object).Append(tweens.LocalMoveY(other, 1.0f, 1.0f));

    EXPECT_TRUE(tweens.IsTweening(object));
    EXPECT_EQ(tweens.Kill(object), 3) << "two tweens and the sequence owned by the object";
    EXPECT_FALSE(tweens.IsTweening(object));
    EXPECT_TRUE(tweens.IsTweening(tint)) << "the component is a target of its own";
    EXPECT_TRUE(tweens.IsTweening(other));
    EXPECT_EQ(tweens.Count(), 2u);
}

TEST_F(TweenManagerTest, KillsAndQueriesById)
{
    Object& other = driver.world.CreateObject("other");
    tweens.LocalMoveX(object, 1.0f, 1.0f).SetId("blink").OnKill(Note("blink"));
    // An id may be a number as well as a string. Only this tween carries the number, so killing by
    // it returns 1 and leaves the scale tween on the same object alone.
    tweens.LocalMoveX(other, 1.0f, 1.0f).SetId(other.GetInstanceID()).OnComplete(Note("complete"));
    tweens.Scale(other, 2.0f, 1.0f).SetId("slide");

    EXPECT_TRUE(tweens.IsTweening("blink"));
    EXPECT_FALSE(tweens.IsTweening("nothing"));
    EXPECT_EQ(tweens.Kill("blink"), 1);
    EXPECT_FALSE(tweens.IsTweening("blink"));
    EXPECT_EQ(tweens.Kill(other.GetInstanceID(), true), 1);
    EXPECT_FLOAT_EQ(other.LocalPosition().x, 1.0f);
    EXPECT_THAT(journal, ElementsAre("blink", "complete"));
    EXPECT_TRUE(tweens.IsTweening("slide"));
}

TEST_F(TweenManagerTest, CompleteByTargetRunsCompletionAtOnce)
{
    tweens.LocalMoveX(object, 4.0f, 1.0f).OnComplete(Note("x"));
    tweens.Scale(object, 3.0f, 2.0f).OnComplete(Note("scale"));
    // Neither the one-second nor the two-second tween is near its end, so the exact end values
    // below come from the call.
    Frames(5);
    EXPECT_EQ(tweens.Complete(object), 2);
    EXPECT_EQ(object.LocalPosition().x, 4.0f);
    EXPECT_EQ(object.LocalScale(), Vec3(3.0f));
    EXPECT_THAT(journal, ElementsAre("x", "scale"));
    EXPECT_FALSE(tweens.IsTweening(object));
}

TEST_F(TweenManagerTest, PauseAndPlayByTarget)
{
    const TweenHandle move = tweens.LocalMoveX(object, 10.0f, 1.0f).SetEase(Ease::Linear);
    // Fifteen steps are used here and 45 after the pause. Together they make the 60 of the full
    // second, so the 30 paused frames must cost the tween no time.
    Frames(1 + 15);
    EXPECT_EQ(tweens.Pause(object), 1);
    const float pausedAt = object.LocalPosition().x;
    Frames(30);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, pausedAt);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_TRUE(tweens.IsTweening(object));
    // Passing true asks for playing tweens only, so a paused one no longer counts.
    EXPECT_FALSE(tweens.IsTweening(object, true));
    tweens.Play(object);
    Frames(45);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 10.0f);
}

TEST_F(TweenManagerTest, RestartAndRewindByTarget)
{
    tweens.LocalMoveX(object, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1 + 30);
    EXPECT_EQ(tweens.Rewind(object), 1);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 0.0f) << "rewound tweens stay paused";
    tweens.Restart(object);
    // A restarted tween shows its start for one frame again, just like a new one, so 30 more steps
    // bring it to 5.
    Frames(1 + 30);
    EXPECT_NEAR(object.LocalPosition().x, 5.0f, 1e-3f);
}

// ---- failures ----

TEST_F(TweenManagerTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn)
{
    std::vector<engine::LogLevel> levels;
    // The listener writes to a local vector, so it has to be removed before the test returns.
    const int id = engine::Log::AddListener(
        [&levels](std::string_view, engine::LogLevel level, std::string_view) { levels.push_back(level); });
    tweens.LocalMoveX(object, 1.0f, 0.1f)
        .OnStart([] { throw std::runtime_error("boom"); })
        .OnComplete(Note("complete"));
    Frames(20);
    engine::Log::RemoveListener(id);
    // One entry in all: the exception is logged once, and the six-step tween still completes.
    EXPECT_THAT(levels, ElementsAre(engine::LogLevel::Exception));
    EXPECT_THAT(journal, ElementsAre("complete"));
}

TEST_F(TweenManagerTest, ThrowingSetterKillsTheTween)
{
    const TweenHandle broken = tweens
                                   .To<float>(
                                       object, [] { return 0.0f; },
                                       [](float v)
                                       {
                                           // A throwing setter is treated more strictly than a
                                           // throwing callback: once the value passes one half,
                                           // the tween is killed with on-kill and never completes.
                                           if (v > 0.5f) throw std::runtime_error("bad value");
                                       },
                                       1.0f, 1.0f)
                                   .SetEase(Ease::Linear)
                                   .OnComplete(Note("complete"))
                                   .OnKill(Note("kill"));
    Frames(90);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_THAT(journal, ElementsAre("kill"));
}

} // namespace
