/*
 * Moves a tween along its timeline and fires its callbacks. Seek is the entry point: it reads the
 * start values once, clamps the time, then either plays forward loop by loop through Play or lands
 * directly through Jump. Both show values through ShowAt and keep `body`, `loop`, `completedLoops`
 * and `complete` in step. Callbacks may control the same tween, so the pass is checked after each
 * point where they can run, before more state is written.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail
{

namespace
{
// More loop ends than this in one step are jumped over instead of played one by one, so a
// tiny loop length cannot stall a frame.
constexpr double kMaxLoopsPerStep = 10000.0;
} // namespace

TweenCore::TweenCore(Handle<Instance> tweenTarget, double seconds) : target(tweenTarget), duration(seconds)
{
}

// The zero-length test comes first, so an endless tween of no length counts as 0 seconds, not
// infinity.
double TweenCore::Full() const
{
    if (duration <= 0.0) return 0.0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

int TweenCore::EffectiveLoops() const
{
    return duration <= 0.0 ? 1 : loops;
}

const TweenCore& TweenCore::Root() const
{
    const TweenCore* core = this;
    while (core->parent)
        core = core->parent;
    return *core;
}

double TweenCore::Eased(double u) const
{
    const auto t = static_cast<float>(u);
    if (easeCurve) return easeCurve(t);
    return easeShaped ? EaseValue(ease, t, easeParameter, easePeriod) : EaseValue(ease, t);
}

void TweenCore::Invoke(const Callback& callback)
{
    if (!callback || !*callback) return;
    // A copy, so the callback stays alive if it replaces itself.
    const Callback running = callback; // NOLINT(performance-unnecessary-copy-initialization)
    Guarded("Tween callback", *running);
}

void TweenCore::Fire(const Callback& callback) const
{
    if (Alive()) Invoke(callback);
}

// Turns a speed into a duration: distance 10 at speed 5 becomes 2 s. This must happen only once,
// since `duration` is overwritten.
void TweenCore::Startup()
{
    startedUp = true;
    CaptureStart();
    if (!speedBased) return;
    const double distance = Distance();
    if (distance < 0.0)
        Log::Warning("Tween: this kind of tween cannot be speed-based; its duration is taken as seconds");
    else if (duration <= 0.0)
        Log::Warning("Tween: a speed-based tween needs a positive speed; it ends at once");
    else
        duration = distance / duration;
}

void TweenCore::Seek(double time, bool fire, const Pass& pass)
{
    // Has to precede the clamp, because Full() depends on the duration that Startup may change.
    if (!startedUp) Startup();
    time = std::clamp(time, 0.0, Full());
    if (fire && !startFired)
    {
        startFired = true;
        Fire(onStart);
        if (pass.Halted()) return;
    }
    // Moving backwards takes the Jump branch even with `fire`, which is why only on-update fires
    // then.
    if (fire && time >= body)
        Play(time, pass);
    else
        Jump(time, fire, pass);
}

void TweenCore::Play(double time, const Pass& pass)
{
    if (complete) return;
    if (duration <= 0.0)
    {
        ShowAt(0, 1.0, true, pass);
        if (pass.Halted()) return;
        complete = true;
        completedLoops = 1;
    }
    else if ((time - body) / duration > kMaxLoopsPerStep)
    {
        Jump(time, false, pass);
        if (pass.Halted()) return;
    }
    else
    {
        // With 3 loops of 1 s, going from 0.5 to 2.2 shows loop 0 and loop 1 at their ends, each
        // with on-step-complete, then loop 2 at 0.2. On-update fires once, after all of them.
        while (true)
        {
            const double loopEnd = (loop + 1) * duration;
            const bool lastLoop = loops >= 0 && loop >= loops - 1;
            if (time < loopEnd || lastLoop)
            {
                const bool done = lastLoop && time >= loopEnd;
                ShowAt(loop, done ? 1.0 : (time - loop * duration) / duration, true, pass);
                if (pass.Halted()) return;
                body = time;
                if (done)
                {
                    complete = true;
                    completedLoops = loops;
                }
                break;
            }
            ShowAt(loop, 1.0, true, pass);
            if (pass.Halted()) return;
            ++loop;
            body = loopEnd;
            completedLoops = loop;
            Fire(onStepComplete);
            if (pass.Halted()) return;
            // A yoyo loop carries on from where the last one ended, so it needs no new beginning.
            if (loopType != LoopType::Yoyo) BeginLoop();
        }
    }
    Fire(onUpdate);
    if (pass.Halted() || !complete) return;
    Fire(onStepComplete);
    if (pass.Halted()) return;
    Fire(onComplete);
}

void TweenCore::Jump(double time, bool fire, const Pass& pass)
{
    int toLoop = 0;
    double u = 1.0;
    bool done = true;
    if (duration > 0.0 && (loops < 0 || time < Full()))
    {
        // The cap keeps the cast within int range for endless tweens. With 3 loops of 2 s, time 5
        // gives loop 2 at 0.5.
        toLoop = static_cast<int>(std::min(std::floor(time / duration), 1e9));
        u = std::clamp(time / duration - toLoop, 0.0, 1.0);
        done = false;
    }
    else if (duration > 0.0)
    {
        // The exact end belongs to the last loop at progress 1, not to a further loop at progress
        // 0.
        toLoop = loops - 1;
    }
    const bool sameLoop = toLoop == loop;
    if (!sameLoop && loopType != LoopType::Yoyo) BeginLoop();
    // When the jump changes loop, the position is shown without firing, as the way between was not
    // played.
    ShowAt(toLoop, u, fire && sameLoop, pass);
    if (pass.Halted()) return;
    loop = toLoop;
    body = time;
    complete = done;
    completedLoops = done ? EffectiveLoops() : toLoop;
    if (fire) Fire(onUpdate);
}

void TweenCore::ShowAt(int loopIndex, double u, bool fire, const Pass& pass)
{
    // Odd yoyo loops run in reverse: loop 1 at 0.25 shows 0.75, and two full loops end on the
    // start value.
    const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    Show(loopIndex, backwards ? 1.0 - u : u, fire, pass);
}

// `startedUp` and `startFired` stay set, so a later Seek neither reads the start values nor
// converts a speed again, and on-start does not repeat.
void TweenCore::ResetToStart()
{
    if (startedUp) ShowStart();
    body = 0.0;
    loop = 0;
    completedLoops = 0;
    complete = false;
}

} // namespace engine::detail
