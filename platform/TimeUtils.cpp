/*
 * Each time query looks up the current clock afresh, while the formatters turn a given millisecond
 * stamp into UTC text without one.
 */
#include "platform/TimeUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"

#include <ctime>

namespace pelluvia
{
namespace
{
const engine::Clock& CurrentClock()
{
    if (const engine::World* world = engine::World::Current()) return world->GetClock();
    // Built at the first call without a world, then kept, so the returned reference stays valid.
    static const engine::SystemClock systemClock;
    return systemClock;
}
} // namespace

std::int64_t TimeUtils::EpochSeconds()
{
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

std::string TimeUtils::FormatUtc(std::int64_t utcMilliseconds, const char* pattern)
{
    // Division truncates toward zero: 1999 becomes 1, -500 becomes 0.
    const std::time_t seconds = static_cast<std::time_t>(utcMilliseconds / 1000);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[64];
    // Gives 0 when the text and its terminator exceed 64 bytes, so the result is empty.
    const std::size_t length = std::strftime(text, sizeof text, pattern, &fields);
    return std::string(text, length);
}

std::string TimeUtils::FileStamp(std::int64_t utcMilliseconds)
{
    return FormatUtc(utcMilliseconds, "%y-%m-%d__%H_%M_%S");
}

} // namespace pelluvia
