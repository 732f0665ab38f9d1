#pragma once

#include <cstdint>

namespace pelluvia
{

// "Now" for the app, read from the current world's clock (engine::World::Current), so that a
// fake clock drives every timing decision in tests; the system clock when no world exists.
class TimeUtils final
{
public:
    TimeUtils() = delete;

    // Whole seconds since 1970-01-01 00:00 UTC.
    static std::int64_t EpochSeconds();
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t UtcMilliseconds();
    // Offset of local time from UTC, minutes.
    static int LocalOffsetMinutes();
    // Monotonic seconds since start-up (the clock's real time).
    static double RealtimeSinceStartup();
};

} // namespace pelluvia
