#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelluvia
{

// The rate limit of warning and error reports: one distinct message is let through at most
// once per `period` seconds, so a warning logged every frame cannot flood the back end. It
// remembers at most `capacity` messages; when full it forgets those whose period has passed,
// and when none has, it lets nothing new through until one has. Times are seconds on any
// monotonic clock. Not thread-safe (the console calls it on the main thread).
class WarningPostLimit final
{
public:
    static constexpr double defaultPeriod = 60.0;
    static constexpr std::size_t defaultCapacity = 1000;

    explicit WarningPostLimit(double periodSeconds = defaultPeriod, std::size_t maxMessages = defaultCapacity)
        : period(periodSeconds), capacity(maxMessages)
    {
    }

    // True when `message` may be reported at `now` (and records it); false within the period
    // of its last report.
    bool Allow(std::string_view message, double now);
    std::size_t Remembered() const { return lastPosted.size(); }

private:
    void ForgetExpired(double now);

    double period;
    std::size_t capacity;
    std::unordered_map<std::string, double> lastPosted;
};

} // namespace pelluvia
