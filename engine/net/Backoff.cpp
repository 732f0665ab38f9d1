#include "engine/net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Backoff::Backoff(std::chrono::milliseconds firstWait, std::chrono::milliseconds longestWait,
                 std::uint32_t seed)
    : first(firstWait), longest(std::max(firstWait, longestWait)), random(seed)
{
}

std::chrono::milliseconds Backoff::Failed()
{
    // Doubling stops at the longest wait: no overflow however long the failures go on.
    double wait = static_cast<double>(first.count());
    for (int i = 0; i < failures && wait < static_cast<double>(longest.count()); ++i)
        wait *= 2.0;
    wait = std::min(wait, static_cast<double>(longest.count()));
    ++failures;
    std::uniform_real_distribution<double> spread(1.0 - jitter, 1.0 + jitter);
    return std::chrono::milliseconds(std::llround(wait * spread(random)));
}

} // namespace engine
