/*
 * Implements what all tween handles share by looking the tween up anew on every call. Control
 * calls pass the found core to its manager, queries read the core's state directly, and options
 * write to its settings. Options that shape the timeline go through TimingCore, which refuses them
 * after the start or inside a sequence; the others, such as ease and callbacks, can change while
 * the tween runs. A lookup that finds nothing makes controls and options do nothing and queries
 * return false or 0.
 */
#include "engine/tween/TweenHandleBase.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace engine
{

// Gives both pointers or neither, so callers need to test only `core`. The result is meant for the
// current call; storing it would bypass the lookup that notices a killed tween.
TweenHandleBase::Resolved TweenHandleBase::Resolve() const
{
    TweenManager* owner = TweenManager::FromSerial(manager);
    if (!owner) return {};
    detail::TweenCore* core = owner->Find(id);
    return core ? Resolved{owner, core} : Resolved{};
}

// ---- control ----

void TweenHandleBase::Kill(bool complete) const
{
    if (const Resolved r = Resolve(); r.core) r.manager->KillCore(*r.core, complete);
}

void TweenHandleBase::Complete(bool withCallbacks) const
{
    if (const Resolved r = Resolve(); r.core) r.manager->CompleteCore(*r.core, withCallbacks);
}

void TweenHandleBase::Pause() const
{
    if (const Resolved r = Resolve(); r.core) r.manager->SetPlaying(*r.core, false);
}

void TweenHandleBase::Play() const
{
    if (const Resolved r = Resolve(); r.core) r.manager->SetPlaying(*r.core, true);
}

void TweenHandleBase::Restart() const
{
    // Restart and Rewind share one manager call; the flag says whether the tween plays afterwards.
    if (const Resolved r = Resolve(); r.core) r.manager->RestartCore(*r.core, true);
}

void TweenHandleBase::Rewind() const
{
    if (const Resolved r = Resolve(); r.core) r.manager->RestartCore(*r.core, false);
}

void TweenHandleBase::Goto(float seconds, bool play) const
{
    if (const Resolved r = Resolve(); r.core) r.manager->GotoCore(*r.core, seconds, play);
}

// ---- queries ----

bool TweenHandleBase::IsActive() const
{
    return Resolve().core != nullptr;
}

bool TweenHandleBase::IsPlaying() const
{
    const detail::TweenCore* core = Resolve().core;
    if (!core) return false;
    const detail::TweenCore& root = core->Root();
    // The root decides whether time moves, since a nested tween is driven from there. A nested
    // tween that has finished reads as not playing even while its sequence goes on.
    return root.playing && !root.complete && !core->complete;
}

bool TweenHandleBase::IsComplete() const
{
    const detail::TweenCore* core = Resolve().core;
    return core && core->complete;
}

float TweenHandleBase::Elapsed(bool includeLoops) const
{
    const detail::TweenCore* core = Resolve().core;
    if (!core) return 0.0f;
    // With loops of 2 s and `body` at 5 in loop 2, the current loop is at 1. A finished tween
    // stays in its last loop, so three loops end at 6 - 4 = 2, not 0.
    return static_cast<float>(includeLoops ? core->body : core->body - core->loop * core->duration);
}

float TweenHandleBase::Duration(bool includeLoops) const
{
    const detail::TweenCore* core = Resolve().core;
    if (!core) return 0.0f;
    // For an endless tween the total is infinity, which survives the cast to float.
    return static_cast<float>(includeLoops ? core->Full() : std::max(0.0, core->duration));
}

int TweenHandleBase::CompletedLoops() const
{
    const detail::TweenCore* core = Resolve().core;
    return core ? core->completedLoops : 0;
}

// ---- options ----

detail::TweenCore* TweenHandleBase::TimingCore(const char* option) const
{
    detail::TweenCore* core = Resolve().core;
    if (core && (core->startedUp || core->parent))
    {
        Log::Warning(std::string("Tween: ") + option +
                     " is ignored once a tween has started or is in a sequence");
        return nullptr;
    }
    return core;
}

void TweenHandleBase::ApplyDelay(float seconds) const
{
    if (detail::TweenCore* core = TimingCore("SetDelay")) core->delay = std::max(0.0f, seconds);
}

void TweenHandleBase::ApplyLoops(int count, LoopType type) const
{
    if (detail::TweenCore* core = TimingCore("SetLoops"))
    {
        // Any negative count becomes -1, the endless mark, and 0 becomes 1, so a tween has at
        // least one loop.
        core->loops = count < 0 ? -1 : std::max(1, count);
        core->loopType = type;
    }
}

void TweenHandleBase::ApplyEase(Ease ease) const
{
    if (detail::TweenCore* core = Resolve().core)
    {
        core->ease = ease;
        core->easeShaped = false;
        // The custom curve has to be cleared, because Eased prefers it over `ease` whenever it is
        // set.
        core->easeCurve = nullptr;
    }
}

void TweenHandleBase::ApplyEase(Ease ease, float overshootOrAmplitude, float period) const
{
    if (detail::TweenCore* core = Resolve().core)
    {
        core->ease = ease;
        // Makes Eased pass the two parameters on; the overload without them turns this off again,
        // so old values left in the fields have no effect.
        core->easeShaped = true;
        core->easeParameter = overshootOrAmplitude;
        core->easePeriod = period;
        core->easeCurve = nullptr;
    }
}

void TweenHandleBase::ApplyEase(EaseFunction curve) const
{
    // An empty function removes the custom curve, and the `ease` set earlier applies again, along
    // with its shape.
    if (detail::TweenCore* core = Resolve().core) core->easeCurve = std::move(curve);
}

void TweenHandleBase::ApplyId(std::string_view stringId) const
{
    // Copies the characters into the tween's own string, so the view need not outlive the call.
    // The integer id is a separate field, and a tween can carry both.
    if (detail::TweenCore* core = Resolve().core) core->stringId = stringId;
}

void TweenHandleBase::ApplyId(int intId) const
{
    if (detail::TweenCore* core = Resolve().core) core->intId = intId;
}

void TweenHandleBase::ApplyRelative(bool relative) const
{
    detail::TweenCore* core = Resolve().core;
    if (!core) return;
    // Tests only for the start, not for a parent as TimingCore does, so a nested tween that has
    // not begun can still be made relative.
    if (core->startedUp)
        Log::Warning("Tween: SetRelative is ignored once a tween has started");
    else
        core->relative = relative;
}

void TweenHandleBase::ApplySpeedBased(bool speedBased) const
{
    if (detail::TweenCore* core = TimingCore("SetSpeedBased")) core->speedBased = speedBased;
}

void TweenHandleBase::ApplyUnscaledTime(bool unscaled) const
{
    if (detail::TweenCore* core = Resolve().core) core->unscaledTime = unscaled;
}

void TweenHandleBase::ApplyAutoKill(bool autoKill) const
{
    if (detail::TweenCore* core = Resolve().core) core->autoKill = autoKill;
}

void TweenHandleBase::ApplySnapping(bool snapping) const
{
    if (detail::TweenCore* core = Resolve().core) core->snapping = snapping;
}

void TweenHandleBase::ApplyCallback(Event event, TweenCallback callback) const
{
    detail::TweenCore* core = Resolve().core;
    if (!core) return;
    // An empty callback becomes a null pointer, which clears the slot. Setting an event again
    // replaces the earlier callback; if that one is running, the copy held by Invoke keeps it
    // alive until it returns.
    auto shared = callback ? std::make_shared<const TweenCallback>(std::move(callback)) : nullptr;
    switch (event)
    {
    case Event::Start:
        core->onStart = std::move(shared);
        break;
    case Event::Update:
        core->onUpdate = std::move(shared);
        break;
    case Event::StepComplete:
        core->onStepComplete = std::move(shared);
        break;
    case Event::Complete:
        core->onComplete = std::move(shared);
        break;
    case Event::Kill:
        core->onKill = std::move(shared);
        break;
    }
}

} // namespace engine
