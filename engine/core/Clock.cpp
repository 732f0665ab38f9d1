#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine
{

namespace
{
std::int64_t MonotonicNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : startNanoseconds(MonotonicNanoseconds())
{
}

double SystemClock::RealSeconds() const
{
    return static_cast<double>(MonotonicNanoseconds() - startNanoseconds) * 1e-9;
}

std::int64_t SystemClock::UtcMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetMinutes() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

FakeClock::FakeClock(std::int64_t utcMilliseconds, int localOffsetMinutes)
    : utcBase(utcMilliseconds), offsetMinutes(localOffsetMinutes)
{
}

std::int64_t FakeClock::UtcMilliseconds() const
{
    return utcBase + static_cast<std::int64_t>(std::llround((realSeconds - utcBaseRealSeconds) * 1000.0));
}

void FakeClock::SetUtcMilliseconds(std::int64_t utc)
{
    utcBase = utc;
    utcBaseRealSeconds = realSeconds;
}

} // namespace engine
