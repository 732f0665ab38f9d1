#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::detail
{

// The timeline of one tween or sequence, shared by every kind: delay, loops, position and
// callbacks. Subclasses decide what a position shows (a value written to a target, or the
// children of a sequence). Internal to the tween library: the manager drives it, handles
// configure it through their options.
//
// Times are seconds. `body` runs from 0 to Full() (every loop, no delay); `loop` counts from 0.
class TweenCore
{
public:
    using Callback = std::shared_ptr<const TweenCallback>; // shared, so a callback may replace itself

    // One run of updates begun on a root tween. A control call on the same root from inside
    // a callback (Kill, Complete, Goto, Restart, Rewind) bumps the root's epoch; the older run
    // then stops at its next check instead of writing over the newer state.
    struct Pass
    {
        const TweenCore* root;
        std::uint64_t epoch;
        bool Halted() const { return root->killed || root->epoch != epoch; }
    };

    TweenCore(Handle<Instance> tweenTarget, double seconds);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings ----
    std::uint64_t id = 0;
    Handle<Instance> target; // an Object or Component; the tween ends with it
    std::string stringId;
    std::optional<int> intId;
    double delay = 0.0;
    double duration = 0.0; // one loop; a speed-based tween keeps its speed here until it starts
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool easeShaped = false; // use easeParameter and easePeriod instead of the curve's defaults
    float easeParameter = 0.0f;
    float easePeriod = 0.0f;
    EaseFunction easeCurve; // when set, used instead of `ease`
    bool relative = false;
    bool speedBased = false;
    bool unscaledTime = false;
    bool autoKill = true;
    bool snapping = false;
    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Callback onKill;

    // ---- state ----
    TweenCore* parent = nullptr; // the sequence that owns this tween, if nested
    bool playing = true;
    bool firstUpdateDone = false;
    bool startedUp = false; // start values read
    bool startFired = false;
    bool complete = false;
    bool killed = false;
    bool lost = false;    // nested, and its target died: the sequence goes on without it
    bool watched = false; // counted in the manager's index of targets
    double elapsed = 0.0; // roots: time since the first update, delay included
    double body = 0.0;
    int loop = 0;
    int completedLoops = 0;
    std::uint64_t epoch = 0;

    // Every loop's length (infinity when endless); a zero-length tween has one loop.
    double Full() const;
    int EffectiveLoops() const;
    // Room taken in a sequence: delay and every loop.
    double Extent() const { return delay + Full(); }
    const TweenCore& Root() const;
    bool Alive() const { return !lost && target.IsAlive(); }
    double Eased(double u) const;

    // Moves to `time` on the body (clamped to [0, Full()]), reading start values first if
    // needed. With `fire` it plays the way there: on-start, on-update, on-step-complete and
    // on-complete fire, and sequences run what they pass. Without, it jumps: values show as at
    // `time` and nothing fires. Playing backwards fires on-update only.
    void Seek(double time, bool fire, const Pass& pass);
    // Back to the start values (if read): position 0, not complete. Nothing fires.
    void ResetToStart();

    // Nested tweens in timeline order (sequences only).
    virtual void ForEachChild(const std::function<void(TweenCore&)>& visit) {}

    // Runs a callback if set; an exception is logged and the tween goes on.
    static void Invoke(const Callback& callback);

protected:
    // Reads the start values; called once, when the tween first starts.
    virtual void CaptureStart() = 0;
    // Distance covered, for speed-based tweens; negative when the kind has none.
    virtual double Distance() const { return -1.0; }
    // Shows progress `u` in [0, 1] (yoyo already mirrored) of loop `loopIndex`.
    virtual void Show(int loopIndex, double u, bool fire, const Pass& pass) = 0;
    virtual void ShowStart() = 0;
    // A Restart or Incremental loop begins again (sequences rewind their children).
    virtual void BeginLoop() {}

private:
    void Startup();
    void Play(double time, const Pass& pass);
    void Jump(double time, bool fire, const Pass& pass);
    void ShowAt(int loopIndex, double u, bool fire, const Pass& pass);
    void Fire(const Callback& callback) const;
};

} // namespace engine::detail
