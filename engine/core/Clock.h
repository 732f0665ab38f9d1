#pragma once

#include <cstdint>

namespace engine
{

// The one source of time for the engine and the app. The engine reads it once per frame
// for frame deltas; code that needs "now" (real time, UTC, local time) asks it too, so a
// fake clock makes every timing decision deterministic in tests.
class Clock
{
public:
    virtual ~Clock() = default;

    // Monotonic seconds since the clock was created.
    virtual double RealSeconds() const = 0;
    // Wall time: milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UtcMilliseconds() const = 0;
    // Offset of local time from UTC in minutes at the current wall time (e.g. +120).
    virtual int LocalOffsetMinutes() const = 0;
};

// Reads the system's monotonic and wall clocks.
class SystemClock final : public Clock
{
public:
    SystemClock();
    double RealSeconds() const override;
    std::int64_t UtcMilliseconds() const override;
    int LocalOffsetMinutes() const override;

    // Seconds since this process started (loading its libraries and running their initialisers
    // count), read from the system's process table to its tick of about 10 ms; 0 when the
    // system does not tell.
    static double ProcessAgeSeconds();

private:
    std::int64_t startNanoseconds;
};

// A clock that moves only when told to. Starts at real time 0 and at a fixed UTC instant.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(std::int64_t utcMilliseconds = 1767225600000 /* 2026-01-01 00:00 UTC */,
                       int localOffsetMinutes = 0);

    double RealSeconds() const override { return realSeconds; }
    std::int64_t UtcMilliseconds() const override;
    int LocalOffsetMinutes() const override { return offsetMinutes; }

    // Moves real and wall time forward together.
    void Advance(double seconds) { realSeconds += seconds; }
    void SetUtcMilliseconds(std::int64_t utc);
    void SetLocalOffsetMinutes(int minutes) { offsetMinutes = minutes; }

private:
    double realSeconds = 0.0;
    std::int64_t utcBase;
    double utcBaseRealSeconds = 0.0;
    int offsetMinutes;
};

} // namespace engine
