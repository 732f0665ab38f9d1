#pragma once

#include "engine/tween/TweenHandleBase.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace engine
{

// The chainable options of a tween or sequence handle; each returns a copy of the handle, so
// a chain reads top to bottom and its result can be kept:
//
//   TweenHandle fade = tweens.Fade(sprite, 0.0f, 0.3f)
//                          .SetDelay(0.5f)
//                          .SetEase(Ease::InSine)
//                          .OnComplete([this] { Hide(); });
//
// Options on an inactive handle do nothing. Delay, loops and speed-based are timing options:
// refused (with a warning) once the tween has started or been added to a sequence; relative
// is refused once it has started. The others can change at any time.
template <class Self>
class BasicTweenHandle : public TweenHandleBase
{
public:
    // Seconds of the tween's time to wait before it starts; start values are read when the
    // wait ends. In a sequence the delay comes after the tween's place.
    Self SetDelay(float seconds) const
    {
        ApplyDelay(seconds);
        return Me();
    }
    // `count` loops in all (-1: endless). Endless loops are not allowed inside a sequence.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const
    {
        ApplyLoops(count, type);
        return Me();
    }
    Self SetEase(Ease ease) const
    {
        ApplyEase(ease);
        return Me();
    }
    // See EaseValue for the shape parameters.
    Self SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const
    {
        ApplyEase(ease, overshootOrAmplitude, period);
        return Me();
    }
    Self SetEase(EaseFunction curve) const
    {
        ApplyEase(std::move(curve));
        return Me();
    }
    // Ids for the manager's per-id control; a tween may have a string id and an int id.
    Self SetId(std::string_view stringId) const
    {
        ApplyId(stringId);
        return Me();
    }
    Self SetId(int intId) const
    {
        ApplyId(intId);
        return Me();
    }
    // The end value is a change from the start value ("by"); rotations add Euler angles in
    // RotateMode::Full and compose in RotateMode::Shortest. Shakes and punches ignore it.
    Self SetRelative(bool relative = true) const
    {
        ApplyRelative(relative);
        return Me();
    }
    // The duration given at creation is a speed instead (units, colour units or degrees per
    // second); the duration follows from the distance when the tween starts. Not allowed in
    // sequences, nor for shakes and punches.
    Self SetSpeedBased(bool speedBased = true) const
    {
        ApplySpeedBased(speedBased);
        return Me();
    }
    // Runs on unscaled time: goes on while the time scale is 0. Nested tweens follow their sequence.
    Self SetUnscaledTime(bool unscaled = true) const
    {
        ApplyUnscaledTime(unscaled);
        return Me();
    }
    // On by default: the tween is killed as it completes. Off, a completed tween stays (paused
    // at its end, restartable) until killed or its target dies.
    Self SetAutoKill(bool autoKill = true) const
    {
        ApplyAutoKill(autoKill);
        return Me();
    }
    // Rounds written values to whole units (positions, scales, floats; not colours or rotations).
    Self SetSnapping(bool snapping = true) const
    {
        ApplySnapping(snapping);
        return Me();
    }

    // Callbacks, each replacing an earlier one of its kind. They never run after the tween is
    // killed or its target destroyed. Order within a step: on-start, on-update,
    // on-step-complete, on-complete, on-kill.
    // Once, on the first step the tween plays after its delay.
    Self OnStart(TweenCallback callback) const
    {
        ApplyCallback(Event::Start, std::move(callback));
        return Me();
    }
    // After every step that played it.
    Self OnUpdate(TweenCallback callback) const
    {
        ApplyCallback(Event::Update, std::move(callback));
        return Me();
    }
    // At the end of every loop, the last included.
    Self OnStepComplete(TweenCallback callback) const
    {
        ApplyCallback(Event::StepComplete, std::move(callback));
        return Me();
    }
    // When it reaches its end: by playing, Complete, Kill(true) or Goto to the end.
    Self OnComplete(TweenCallback callback) const
    {
        ApplyCallback(Event::Complete, std::move(callback));
        return Me();
    }
    // When it is killed, with or without completing (not when its target is destroyed). Nested
    // tweens get theirs when their sequence is killed.
    Self OnKill(TweenCallback callback) const
    {
        ApplyCallback(Event::Kill, std::move(callback));
        return Me();
    }

protected:
    BasicTweenHandle() = default;
    BasicTweenHandle(std::uint32_t managerSerial, std::uint64_t tweenId)
        : TweenHandleBase(managerSerial, tweenId)
    {
    }

private:
    Self Me() const { return static_cast<const Self&>(*this); }
};

} // namespace engine
