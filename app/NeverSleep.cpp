/*
 * Turns wake requests into one screen setting: the first request switches it on, later ones only
 * renew the time stamp, and LateUpdate switches it off once the stamp is more than 15 s old.
 */
#include "app/NeverSleep.h"

#include "platform/TimeUtils.h"

#include "engine/core/World.h"

namespace pelluvia
{

NeverSleep::State NeverSleep::state;

void NeverSleep::SetScreenNeverSleep(bool value)
{
    if (engine::World* world = engine::World::Current()) world->GetScreen().neverSleep = value;
}

void NeverSleep::SetNeverSleep()
{
    if (state.lastRequest == -1.0) SetScreenNeverSleep(true);
    state.neverSleepThisFrame = true;
    state.lastRequest = TimeUtils::RealtimeSinceStartup();
}

void NeverSleep::LateUpdate()
{
    // A stamp of -1 means not held awake, so the release writes the setting once, not every idle
    // frame.
    if (!state.neverSleepThisFrame && state.lastRequest != -1.0 &&
        TimeUtils::RealtimeSinceStartup() - state.lastRequest > releaseAfterSeconds)
    {
        SetScreenNeverSleep(false);
        state.lastRequest = -1.0;
    }
    state.neverSleepThisFrame = false;
}

void NeverSleep::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
