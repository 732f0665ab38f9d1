#pragma once

#include <cstdint>
#include <string>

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

    // The UTC calendar time of `utcMilliseconds` in strftime's `pattern` (at most 63 bytes).
    static std::string FormatUtc(std::int64_t utcMilliseconds, const char* pattern);
    // "yy-MM-dd__HH_mm_ss" (UTC): the name stamp of the log and analytics files of a run.
    static std::string FileStamp(std::int64_t utcMilliseconds);
};

} // namespace pelluvia
