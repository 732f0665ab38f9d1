/*
 * Looks the clock up again on every call, so a world created or replaced between two calls changes
 * the time source at once.
 */
#include "app/TimeUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace pelluvia
{
namespace
{
const engine::Clock& CurrentClock()
{
    if (const engine::World* world = engine::World::Current()) return world->GetClock();
    static const engine::SystemClock systemClock;
    return systemClock;
}
} // namespace

std::int64_t TimeUtils::EpochSeconds()
{
    // Integer division drops the fraction: 1999 ms gives 1.
    return UtcMilliseconds() / 1000;
}

std::int64_t TimeUtils::UtcMilliseconds()
{
    return CurrentClock().UtcMilliseconds();
}

int TimeUtils::LocalOffsetMinutes()
{
    return CurrentClock().LocalOffsetMinutes();
}

double TimeUtils::RealtimeSinceStartup()
{
    return CurrentClock().RealSeconds();
}

} // namespace pelluvia
