#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <string_view>

namespace engine
{

class TweenManager;
namespace detail
{
class TweenCore;
}

// What every tween handle can do: control and queries. A handle is a small id (its manager
// and the tween's number), never a pointer: once the tween is killed (or completes with
// auto-kill, or its target is destroyed, or its world is gone) the handle reads as inactive,
// controls do nothing and queries return false or 0. Copies name the same tween.
//
// A tween inside a sequence is driven by the sequence: its queries work, but control calls
// on it are refused with a warning; control the sequence instead.
class TweenHandleBase
{
public:
    // Ends the tween. With `complete`, it first jumps to its end values and runs on-complete;
    // on-kill runs last either way. Nothing of it fires afterwards.
    void Kill(bool complete = false) const;
    // Jumps to the end values and runs on-complete (then, with auto-kill, on-kill). With
    // `withCallbacks` the rest of the way is played instead, in one go: on-update,
    // on-step-complete and, for a sequence, its callbacks and its nested tweens' callbacks
    // fire as if the time had passed. An endless tween ends with its current loop.
    void Complete(bool withCallbacks = false) const;
    void Pause() const;
    void Play() const;
    // Back to the start values and the start of the delay, then playing. The next Tween phase
    // takes its first step as for a new tween.
    void Restart() const;
    // Back to the start values and the start of the delay, paused.
    void Rewind() const;
    // Jumps to `seconds` into the tween (after the delay, loops included), then plays or stays
    // paused. No callbacks fire on the way; reaching the end completes it (on-complete runs,
    // then with auto-kill on-kill).
    void Goto(float seconds, bool play = false) const;

    // False once the tween is gone.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused and not complete (for a nested tween: its sequence is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played after the delay: in all loops, or in the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Seconds without the delay: all loops (infinity when endless) or one. A speed-based
    // tween's duration is known once it has started.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    friend bool operator==(const TweenHandleBase&, const TweenHandleBase&) = default;

protected:
    struct Resolved
    {
        TweenManager* manager = nullptr;
        detail::TweenCore* core = nullptr;
    };

    TweenHandleBase() = default;
    TweenHandleBase(std::uint32_t managerSerial, std::uint64_t tweenId) : manager(managerSerial), id(tweenId)
    {
    }

    Resolved Resolve() const;
    std::uint32_t ManagerSerial() const { return manager; }
    std::uint64_t TweenId() const { return id; }

    // Options; BasicTweenHandle gives them their chainable form.
    void ApplyDelay(float seconds) const;
    void ApplyLoops(int count, LoopType type) const;
    void ApplyEase(Ease ease) const;
    void ApplyEase(Ease ease, float overshootOrAmplitude, float period) const;
    void ApplyEase(EaseFunction curve) const;
    void ApplyId(std::string_view stringId) const;
    void ApplyId(int intId) const;
    void ApplyRelative(bool relative) const;
    void ApplySpeedBased(bool speedBased) const;
    void ApplyUnscaledTime(bool unscaled) const;
    void ApplyAutoKill(bool autoKill) const;
    void ApplySnapping(bool snapping) const;
    enum class Event
    {
        Start,
        Update,
        StepComplete,
        Complete,
        Kill,
    };
    void ApplyCallback(Event event, TweenCallback callback) const;

private:
    friend class TweenManager;

    // Timing options cannot change once the tween has started or been nested.
    detail::TweenCore* TimingCore(const char* option) const;

    std::uint32_t manager = 0;
    std::uint64_t id = 0;
};

} // namespace engine
