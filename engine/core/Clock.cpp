/*
 * Implements a clock that reads the system and one that is driven by hand. The system clock
 * measures real time as the distance from a monotonic reading taken at construction, so wall clock
 * changes don't disturb it, while UTC and the local offset are read afresh on each call. The fake
 * clock keeps one real-time counter and derives UTC from it through a base pair that setting the
 * UTC time moves.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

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

// From the process's start time in /proc (clock ticks after boot, field 22).
double SystemClock::ProcessAgeSeconds()
{
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks: the fields count from its closing one.
    const std::size_t nameEnd = stat.rfind(')');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (nameEnd == std::string::npos || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return 0.0;
    // Skips fields 3 to 21, 19 words in all, which leaves the stream just before field 22. A text
    // that ends early makes the next read fail, giving 0.
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // Field 3 (the state) follows the name; the start time is field 22.
    for (int index = 3; index < 22 && fields >> field; ++index)
    {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0.0;
    // With 1000.5 s since boot, a start tick of 99800 and 100 ticks per second, the age is 1000.5
    // - 998 = 2.5 s.
    const double age = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                       static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return age > 0.0 ? age : 0.0;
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
    // tm_gmtoff is in seconds east of UTC: 7200 gives +120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

FakeClock::FakeClock(std::int64_t utcMilliseconds, int localOffsetMinutes)
    : utcBase(utcMilliseconds), offsetMinutes(localOffsetMinutes)
{
}

std::int64_t FakeClock::UtcMilliseconds() const
{
    // Rounds the whole span since the base, not each step, so small advances don't pile up error:
    // three of 0.0004 s read as 0, 1 and 1 ms.
    return utcBase + static_cast<std::int64_t>(std::llround((realSeconds - utcBaseRealSeconds) * 1000.0));
}

void FakeClock::SetUtcMilliseconds(std::int64_t utc)
{
    utcBase = utc;
    utcBaseRealSeconds = realSeconds;
}

} // namespace engine
