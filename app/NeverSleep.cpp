#include "app/NeverSleep.h"

#include "app/TimeUtils.h"

#include "engine/core/World.h"

namespace pelluvia
{

void NeverSleep::SetScreenNeverSleep(bool value)
{
    if (engine::World* world = engine::World::Current()) world->GetScreen().neverSleep = value;
}

void NeverSleep::SetNeverSleep()
{
    if (lastRequest == -1.0) SetScreenNeverSleep(true);
    neverSleepThisFrame = true;
    lastRequest = TimeUtils::RealtimeSinceStartup();
}

void NeverSleep::LateUpdate()
{
    if (!neverSleepThisFrame && lastRequest != -1.0 &&
        TimeUtils::RealtimeSinceStartup() - lastRequest > releaseAfterSeconds)
    {
        SetScreenNeverSleep(false);
        lastRequest = -1.0;
    }
    neverSleepThisFrame = false;
}

void NeverSleep::ResetForTests()
{
    neverSleepThisFrame = false;
    lastRequest = -1.0;
}

} // namespace pelluvia
