/*
 * Converts between HTTP date text and seconds since the Unix epoch. Parsing trims the text, then
 * ReadDate picks one of three grammars from the day name and the comma after it. The chosen reader
 * pulls its pieces in order from a shared DateScanner, which shortens its view as it goes, and
 * fills a DateParts. Range and calendar checks come last, in ParseHttpDate. Formatting goes the
 * other way through the same name tables.
 */
#include "engine/net/HttpDate.h"

#include "engine/net/HttpHeaders.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace engine
{

namespace
{

// Calendar order matters: ReadMonth adds 1 to the index and FormatHttpDate subtracts 1 from the
// month. The entries must stay views of string literals, because formatting passes data() to %s,
// which needs a terminating zero.
constexpr std::array<std::string_view, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because weekday::c_encoding() counts from 0 for Sunday.
constexpr std::array<std::string_view, 7> shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                          "Thursday", "Friday", "Saturday"};

// Reads the grammar of the three date forms left to right; any mismatch fails the parse.
class DateScanner
{
public:
    explicit DateScanner(std::string_view text) : rest(text) {}

    bool AtEnd() const { return rest.empty(); }

    bool Char(char c)
    {
        if (rest.empty() || rest.front() != c) return false;
        rest.remove_prefix(1);
        return true;
    }

    // One or more spaces; asctime pads single-digit days with an extra space.
    bool Spaces()
    {
        if (!Char(' ')) return false;
        while (Char(' '))
        {
        }
        return true;
    }

    // Takes the longest run of ASCII letters. The result is empty if there is none, which matches
    // no name in the tables, so callers need no separate check.
    std::string_view Word()
    {
        std::size_t length = 0;
        while (length < rest.size() &&
               ((rest[length] >= 'A' && rest[length] <= 'Z') || (rest[length] >= 'a' && rest[length] <= 'z')))
            ++length;
        const std::string_view word = rest.substr(0, length);
        rest.remove_prefix(length);
        return word;
    }

    // minDigits..maxDigits decimal digits; digitCount tells how many were read.
    std::optional<int> Number(std::size_t minDigits, std::size_t maxDigits, std::size_t* digitCount = nullptr)
    {
        std::size_t length = 0;
        int value = 0;
        // Digits beyond maxDigits stay unread for the next step to reject: with a maximum of 2,
        // "123" gives 12 and leaves "3", where a separator is due. The callers ask for at most 4
        // digits, so value cannot overflow.
        while (length < maxDigits && length < rest.size() && rest[length] >= '0' && rest[length] <= '9')
            value = value * 10 + (rest[length++] - '0');
        // Too few digits leave both the text and digitCount untouched.
        if (length < minDigits) return std::nullopt;
        rest.remove_prefix(length);
        if (digitCount) *digitCount = length;
        return value;
    }

private:
    std::string_view rest;
};

template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (HttpHeaders::NamesEqual(names[i], word)) return static_cast<int>(i);
    return std::nullopt;
}

struct DateParts
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool ReadMonth(DateScanner& scanner, DateParts& parts)
{
    const auto month = IndexOf(monthNames, scanner.Word());
    // IndexOf counts from 0 while DateParts counts months from 1, so "Nov" is found at 10 and
    // stored as 11.
    if (!month) return false;
    parts.month = *month + 1;
    return true;
}

bool ReadTime(DateScanner& scanner, DateParts& parts)
{
    // Exactly two digits per field, so "8:49:37" fails. Ranges are left to ParseHttpDate:
    // "99:99:99" passes here.
    const auto hour = scanner.Number(2, 2);
    if (!hour || !scanner.Char(':')) return false;
    const auto minute = scanner.Number(2, 2);
    if (!minute || !scanner.Char(':')) return false;
    const auto second = scanner.Number(2, 2);
    if (!second) return false;
    parts.hour = *hour;
    parts.minute = *minute;
    parts.second = *second;
    return true;
}

bool ReadZone(DateScanner& scanner)
{
    const std::string_view zone = scanner.Word();
    return HttpHeaders::NamesEqual(zone, "GMT") || HttpHeaders::NamesEqual(zone, "UTC");
}

// "06 Nov 1994 08:49:37 GMT", after "Sun, ".
bool ReadFixdateRest(DateScanner& scanner, DateParts& parts)
{
    const auto day = scanner.Number(1, 2);
    if (!day || !scanner.Spaces() || !ReadMonth(scanner, parts) || !scanner.Spaces()) return false;
    const auto year = scanner.Number(4, 4);
    if (!year || !scanner.Spaces() || !ReadTime(scanner, parts) || !scanner.Spaces()) return false;
    parts.day = *day;
    parts.year = *year;
    return ReadZone(scanner);
}

// "06-Nov-94 08:49:37 GMT", after "Sunday, ".
bool ReadRfc850Rest(DateScanner& scanner, DateParts& parts)
{
    const auto day = scanner.Number(1, 2);
    if (!day || !scanner.Char('-') || !ReadMonth(scanner, parts) || !scanner.Char('-')) return false;
    std::size_t yearDigits = 0;
    const auto year = scanner.Number(2, 4, &yearDigits);
    // The scanner can only be given a range of 2 to 4 digits, so a three-digit year has to be
    // turned away separately.
    if (!year || yearDigits == 3 || !scanner.Spaces() || !ReadTime(scanner, parts) || !scanner.Spaces())
        return false;
    parts.day = *day;
    // The digit count, not the value, decides whether a century is added: "94" becomes 1994, "69"
    // becomes 2069 and "70" becomes 1970, while a four-digit year is kept as it is.
    parts.year = yearDigits == 2 ? (*year < 70 ? 2000 + *year : 1900 + *year) : *year;
    return ReadZone(scanner);
}

// "Nov  6 08:49:37 1994", after "Sun ".
bool ReadAsctimeRest(DateScanner& scanner, DateParts& parts)
{
    if (!ReadMonth(scanner, parts) || !scanner.Spaces()) return false;
    const auto day = scanner.Number(1, 2);
    if (!day || !scanner.Spaces() || !ReadTime(scanner, parts) || !scanner.Spaces()) return false;
    const auto year = scanner.Number(4, 4);
    if (!year) return false;
    parts.day = *day;
    parts.year = *year;
    return true;
}

bool ReadDate(std::string_view text, DateParts& parts)
{
    DateScanner scanner(text);
    // The day name serves to choose the grammar and is not compared with the date, so "Mon, 06 Nov
    // 1994 08:49:37 GMT" gives the same result as with "Sun".
    const std::string_view dayName = scanner.Word();
    bool read = false;
    // A comma means one of the two GMT forms, told apart by a short or a long day name. Without a
    // comma only the asctime form is left, and it needs a short name.
    if (scanner.Char(','))
    {
        if (!scanner.Spaces()) return false;
        if (IndexOf(shortDayNames, dayName))
            read = ReadFixdateRest(scanner, parts);
        else if (IndexOf(longDayNames, dayName))
            read = ReadRfc850Rest(scanner, parts);
    }
    else if (IndexOf(shortDayNames, dayName) && scanner.Spaces())
    {
        read = ReadAsctimeRest(scanner, parts);
    }
    // Leftover text fails the parse, so a valid date followed by anything but the trimmed blanks
    // is refused.
    return read && scanner.AtEnd();
}

std::string_view TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // For two blanks, "GMT" and one blank, first is 2 and the last kept index is 4, so the length
    // is 4 - 2 + 1 = 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::int64_t> ParseHttpDate(std::string_view text)
{
    DateParts parts;
    if (!ReadDate(TrimSpaces(text), parts)) return std::nullopt;
    // Second 60 is a leap second, which the grammar allows.
    if (parts.hour > 23 || parts.minute > 59 || parts.second > 60) return std::nullopt;

    using namespace std::chrono;
    // The scanner reads no signs, so the parts cannot be negative and the casts to unsigned keep
    // their values.
    const year_month_day date{year(parts.year), month(static_cast<unsigned>(parts.month)),
                              day(static_cast<unsigned>(parts.day))};
    // ok() knows month lengths and leap years, and it also catches day 0, which the scanner lets
    // through.
    if (!date.ok()) return std::nullopt;
    // Plain addition carries a leap second over: 23:59:60 becomes 00:00:00 of the next day. The
    // example date 06 Nov 1994 08:49:37 gives 784111777.
    const sys_seconds instant =
        sys_days(date) + hours(parts.hour) + minutes(parts.minute) + seconds(parts.second);
    return instant.time_since_epoch().count();
}

std::string FormatHttpDate(std::int64_t utcSeconds)
{
    using namespace std::chrono;
    const sys_seconds instant{seconds(utcSeconds)};
    // Rounding down rather than towards zero keeps the time of day positive before 1970: -1 falls
    // on 31 Dec 1969 with 86399 seconds left, which is 23:59:59.
    const sys_days dayStart = floor<days>(instant);
    const year_month_day date(dayStart);
    const hh_mm_ss time(instant - dayStart);

    char text[64];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                  shortDayNames[weekday(dayStart).c_encoding()].data(), static_cast<unsigned>(date.day()),
                  monthNames[static_cast<unsigned>(date.month()) - 1].data(), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

} // namespace engine
