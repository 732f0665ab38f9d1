#pragma once

#include <cstdint>
#include <string>

namespace pelluvia
{

// Local dates of the chat's times and their texts in the app language's culture
// (Localization::currentCultureInfo, through ICU); the times themselves are server ticks
// (FirebaseAuthUtils). Static, stateless.
class ChatDates final
{
public:
    ChatDates() = delete;

    // A local date and time, for comparisons of days and for texts.
    struct Local
    {
        // Local wall time in milliseconds since 1970-01-01 (the UTC instant plus the offset).
        std::int64_t localMilliseconds = 0;
        int year = 1;
        // 1..366.
        int dayOfYear = 1;
    };
    // The local time of a UTC instant, with the device's offset (engine clock).
    static Local ToLocal(std::int64_t utcMilliseconds);

    // "t": the culture's short time ("3:05 PM", "15:05").
    static std::string ShortTime(const Local& local);
    // "m": the culture's month and day ("March 4", "4 марта").
    static std::string MonthDay(const Local& local);
};

} // namespace pelluvia
