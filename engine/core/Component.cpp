/*
 * Connects a component to its owner's world: enable changes become world notifications, and
 * routines go to the world's scheduler under the component's own slot, which is also the key for
 * stopping them all. Delayed calls are ordinary routines, so they stop by the same route.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine
{

namespace
{
// Takes the callable by value so that it lives in the coroutine frame, since Invoke has returned
// by the time it runs.
Routine DelayedCall(std::function<void()> call, float delaySeconds)
{
    co_await WaitSeconds(delaySeconds);
    call();
}
} // namespace

Component::~Component() = default;

World& Component::GetWorld() const
{
    return owner->GetWorld();
}

void Component::SetEnabled(bool value)
{
    if (enabled == value) return;
    enabled = value;
    // Without an owner the flag is still stored, but there is no world to notify.
    if (destroyed || !owner) return;
    if (value)
        GetWorld().NotifyEnable(*this);
    else
        GetWorld().NotifyDisable(*this);
}

bool Component::IsActiveAndEnabled() const
{
    return enabled && !destroyed && owner && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // A destroyed component gets an empty handle and the routine never starts, so an Invoke made
    // then never calls back.
    if (destroyed) return {};
    return GetWorld().Routines().Start(Slot(), std::move(routine));
}

RoutineHandle Component::StartGuardedRoutine(Routine routine, RoutineScheduler::DoneCallback onDone)
{
    if (destroyed) return {};
    return GetWorld().Routines().Start(Slot(), std::move(routine), std::move(onDone));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    handle.Stop();
}

void Component::StopAllRoutines()
{
    if (owner) GetWorld().Routines().StopAll(Slot());
}

RoutineHandle Component::Invoke(std::function<void()> call, float delaySeconds)
{
    return StartRoutine(DelayedCall(std::move(call), delaySeconds));
}

} // namespace engine
