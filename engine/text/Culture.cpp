/*
 * Changes the case of text, converts numbers and times to and from text, and lists the regional
 * cultures ICU knows. Both case methods run through MapCase, which sizes the buffer for ICU. The
 * number parsers trim white space, check the sign by hand and leave the digits to std::from_chars,
 * accepting a text only when all of it was used; UTF-16 input is first narrowed to ASCII and then
 * takes the same path. The time methods work in UTC milliseconds since 1970. The culture list is
 * the one piece of state kept between calls.
 */
#include "engine/text/Culture.h"

#include "engine/core/Log.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine
{
namespace
{
using CaseMapping = std::int32_t (*)(UChar*, std::int32_t, const UChar*, std::int32_t, const char*,
                                     UErrorCode*);

// Calls ICU at most twice: first with a buffer as long as the text, then, if ICU reports an
// overflow, with the length it asked for. Upper-casing "ß" starts with one unit, learns that 2 are
// needed, and the second call writes "SS". When mapping is impossible the text comes back
// unchanged.
std::u16string MapCase(std::u16string_view text, std::string_view cultureName, CaseMapping mapping)
{
    // An empty view may hold a null pointer, and there is nothing to map.
    if (text.empty()) return {};
    // Full mappings can triple the length.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 3))
    {
        Log::Error("Culture: text too long to change case");
        return std::u16string(text);
    }
    // ICU reads the language part of the name; "" is the root locale. Never pass null: that would
    // pick up the process locale.
    const std::string locale(cultureName);
    std::u16string result(text.size(), u'\0');
    UErrorCode error = U_ZERO_ERROR;
    std::int32_t length = mapping(result.data(), static_cast<std::int32_t>(result.size()), text.data(),
                                  static_cast<std::int32_t>(text.size()), locale.c_str(), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR)
    {
        result.resize(static_cast<std::size_t>(length));
        // ICU functions return at once when the code passed in already holds a failure, so it must
        // be cleared before the second call.
        error = U_ZERO_ERROR;
        length = mapping(result.data(), static_cast<std::int32_t>(result.size()), text.data(),
                         static_cast<std::int32_t>(text.size()), locale.c_str(), &error);
    }
    // A result that fills the buffer exactly leaves no room for a terminator. ICU reports that as
    // a warning, which U_FAILURE does not count.
    if (U_FAILURE(error))
    {
        Log::Error(std::string("Culture: case mapping failed: ") + u_errorName(error));
        return std::u16string(text);
    }
    // The mapped text can be shorter than the buffer; this cuts off the unused zeros.
    result.resize(static_cast<std::size_t>(length));
    return result;
}

// A plain comparison, so a negative char is simply not a digit; std::isdigit is undefined for one.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The white space .NET number parsing skips.
bool IsNumberSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the caller's text. A text of nothing but white space becomes empty, so
// callers must test for that before they read front().
std::string_view TrimNumberSpace(std::string_view text)
{
    while (!text.empty() && IsNumberSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Number texts are ASCII; anything else cannot parse, so it is refused here.
std::optional<std::string> NarrowAscii(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t c : text)
    {
        if (c >= 0x80) return std::nullopt;
        result += static_cast<char>(c);
    }
    return result;
}

// Succeeds only if the whole text, apart from outer white space, is one number that fits Integer.
// "+5" loses its plus and parses; "+-5" becomes "-5" with firstDigit 0, where '-' is not a digit,
// so it is refused.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text)
{
    text = TrimNumberSpace(text);
    // from_chars takes '-' itself but not '+', and must not see a second sign after '+'.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    const std::size_t firstDigit = !plus && !text.empty() && text.front() == '-' ? 1 : 0;
    // Empty text or a lone sign puts firstDigit at the end; testing that first keeps the index in
    // range.
    if (firstDigit >= text.size() || !IsDigit(text[firstDigit])) return std::nullopt;
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow sets error, while trailing characters, as in "12a", leave end short of the end of
    // the text.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Turns an optional into the TryParse form; value is written in both cases, so the caller's old
// number never survives a failure.
bool StoreInt64(std::optional<std::int64_t> parsed, std::int64_t& value)
{
    value = parsed.value_or(0);
    return parsed.has_value();
}

// Reads width digits at text[at]; text must be long enough.
std::optional<int> ReadDigits(std::string_view text, std::size_t at, std::size_t width)
{
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i)
    {
        // Signs and spaces fail here too, so "+1" cannot pass as a two-digit field.
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;
// Together with the next constant this is a half-open range: the first instant of year 1 is
// inside, the first of year 10000 is not.
constexpr Milliseconds firstRoundTripTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
constexpr Milliseconds endRoundTripTime{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}};
} // namespace

std::u16string Culture::ToUpper(std::u16string_view text, std::string_view cultureName)
{
    return MapCase(text, cultureName, &u_strToUpper);
}

std::u16string Culture::ToLower(std::u16string_view text, std::string_view cultureName)
{
    return MapCase(text, cultureName, &u_strToLower);
}

// Rounds decimal digits instead of the binary value. For 2.675 with 2 decimals, digits is
// "267500000000000" and point is 1, so kept is 3; digits[3] is '5', "267" becomes "268", and one
// digit before the point gives "2.68".
std::string Culture::FormatFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 99);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // 15 significant digits as "d.dddddddddddddde+x": the digits a double holds reliably, so the
    // rounding below sees 2.675 rather than its binary neighbour 2.67499999...
    char buffer[32];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    // buffer[1] is the '.', so the 15 digits are buffer[0] and buffer[2] to buffer[15].
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, buffer + 16);
    const char* exponentText = std::find(buffer, written.ptr, 'e') + 1;
    // from_chars accepts a leading '-' but not a '+'.
    if (*exponentText == '+') ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);

    // The value is 0.digits * 10^point.
    int point = exponent + 1;
    // How many leading digits survive. It is negative when the value does not even reach the
    // rounding digit: 0.0004 with 2 decimals has point -3 and kept -1, and prints as "0.00".
    const int kept = point + decimals;
    if (kept < static_cast<int>(digits.size()))
    {
        const bool roundUp = kept >= 0 && digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(kept, 0)));
        if (roundUp)
        {
            // Carries through trailing nines: 9.99 with 1 decimal keeps "99", which turns into
            // "00" here.
            auto digit = digits.rbegin();
            for (; digit != digits.rend() && *digit == '9'; ++digit)
                *digit = '0';
            if (digit != digits.rend())
            {
                ++*digit;
            }
            else
            {
                // Either the carry ran off the front or no digit was kept. "00" becomes "100" with
                // point 2, giving "10.0"; 0.006 with 2 decimals starts from no digits, gets "1"
                // with point -1, and gives "0.01".
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }

    // Positions outside the kept digits read as '0'. That supplies the zeros after the point of a
    // small value and the trailing zeros of a large one.
    const auto digitAt = [&digits](int index)
    {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                     : '0';
    };
    std::string result;
    // Tested after rounding, because only then is it known whether a nonzero digit is left.
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) result += '-';
    if (point <= 0) result += '0';
    for (int index = 0; index < point; ++index)
        result += digitAt(index);
    if (decimals > 0) result += '.';
    for (int index = point; index < point + decimals; ++index)
        result += digitAt(index);
    return result;
}

std::string Culture::FormatFixedAsPrintf(double value, int decimals)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::optional<double> Culture::ParseFloatInvariant(std::string_view text)
{
    text = TrimNumberSpace(text);
    const bool negative = !text.empty() && text.front() == '-';
    // from_chars does not take '+'. Removing either sign here also lets the next test refuse a
    // second one, as in "--1".
    if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
    // from_chars would also read "inf" and "nan".
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "5e" is read as 5 with the "e" left over, so the end test refuses it; "1e400" fails through
    // error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> Culture::ParseFloatInvariant(std::u16string_view text)
{
    const std::optional<std::string> ascii = NarrowAscii(text);
    return ascii ? ParseFloatInvariant(std::string_view(*ascii)) : std::nullopt;
}

std::optional<std::int32_t> Culture::ParseInt(std::string_view text)
{
    return ParseInteger<std::int32_t>(text);
}

std::optional<std::int32_t> Culture::ParseInt(std::u16string_view text)
{
    const std::optional<std::string> ascii = NarrowAscii(text);
    return ascii ? ParseInt(std::string_view(*ascii)) : std::nullopt;
}

bool Culture::TryParseInt64(std::string_view text, std::int64_t& value)
{
    return StoreInt64(ParseInteger<std::int64_t>(text), value);
}

bool Culture::TryParseInt64(std::u16string_view text, std::int64_t& value)
{
    const std::optional<std::string> ascii = NarrowAscii(text);
    return StoreInt64(ascii ? ParseInteger<std::int64_t>(*ascii) : std::nullopt, value);
}

std::string Culture::FormatRoundTrip(std::int64_t utcMilliseconds)
{
    using namespace std::chrono;
    const Milliseconds time{milliseconds{utcMilliseconds}};
    if (time < firstRoundTripTime || time >= endRoundTripTime)
    {
        Log::Warning("Culture: time " + std::to_string(utcMilliseconds) + " ms is outside years 1..9999");
        return {};
    }
    // floor goes to the earlier day where a cast would go toward 1970: -1 ms must fall on
    // 1969-12-31 and leave 23:59:59.999 as the time of day.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char buffer[40];
    // The literal "0000" extends the milliseconds to seven fraction digits. The range check above
    // keeps the year to four.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d0000Z",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  static_cast<int>(clock.subseconds().count()));
    return buffer;
}

std::optional<std::int64_t> Culture::ParseRoundTrip(std::string_view text)
{
    using namespace std::chrono;
    // The length test has to come first: it makes the fixed indexes here and in the ReadDigits
    // calls below valid.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto yearValue = ReadDigits(text, 0, 4);
    const auto monthValue = ReadDigits(text, 5, 2);
    const auto dayValue = ReadDigits(text, 8, 2);
    const auto hourValue = ReadDigits(text, 11, 2);
    const auto minuteValue = ReadDigits(text, 14, 2);
    const auto secondValue = ReadDigits(text, 17, 2);
    if (!yearValue || !monthValue || !dayValue || !hourValue || !minuteValue || !secondValue)
        return std::nullopt;
    const year_month_day date{year{*yearValue}, month{static_cast<unsigned>(*monthValue)},
                              day{static_cast<unsigned>(*dayValue)}};
    // date.ok() knows month lengths and leap years, so 2023-02-29 is refused. Year 0 is valid to
    // chrono and needs its own test.
    if (*yearValue < 1 || !date.ok() || *hourValue > 23 || *minuteValue > 59 || *secondValue > 59)
        return std::nullopt;

    std::size_t at = 19;
    std::int64_t fraction = 0; // milliseconds
    if (at < text.size() && text[at] == '.')
    {
        const std::size_t first = ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        const std::size_t count = at - first;
        if (count < 1 || count > 7) return std::nullopt;
        // Takes exactly three digits, filling up with zeros: ".5" gives 500 and ".1239999" gives
        // 123.
        for (std::size_t i = 0; i < 3; ++i)
            fraction = fraction * 10 + (i < count ? text[first + i] - '0' : 0);
    }

    std::int64_t offsetMinutes = 0;
    const std::string_view suffix = text.substr(at);
    if (suffix.size() == 6 && (suffix[0] == '+' || suffix[0] == '-') && suffix[3] == ':')
    {
        const auto offsetHours = ReadDigits(suffix, 1, 2);
        const auto offsetRest = ReadDigits(suffix, 4, 2);
        if (!offsetHours || !offsetRest || *offsetHours > 14 || *offsetRest > 59) return std::nullopt;
        // The sign covers hours and minutes alike: "-03:30" is -210.
        offsetMinutes = std::int64_t{suffix[0] == '-' ? -1 : 1} * (*offsetHours * 60 + *offsetRest);
    }
    else if (!suffix.empty() && suffix != "Z")
    {
        return std::nullopt;
    }

    const Milliseconds midnight{sys_days{date}};
    // Local time is UTC plus the offset, so the offset is subtracted: 10:00 with "+02:00" is 600 -
    // 120 = 480 minutes, or 08:00 UTC. The sum may go below zero, which moves the result to the
    // previous day.
    return midnight.time_since_epoch().count() +
           ((*hourValue * 60 + *minuteValue - offsetMinutes) * 60 + *secondValue) * 1000 + fraction;
}

const std::vector<std::string>& Culture::SpecificCultureNames()
{
    // Filled once, on the first call, even if several threads arrive together; the returned
    // reference stays valid while the program runs.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> result;
        const std::int32_t count = uloc_countAvailable();
        for (std::int32_t i = 0; i < count; ++i)
        {
            const char* id = uloc_getAvailable(i);
            char country[ULOC_COUNTRY_CAPACITY] = {};
            UErrorCode status = U_ZERO_ERROR;
            uloc_getCountry(id, country, ULOC_COUNTRY_CAPACITY, &status);
            // A bare language such as "en" has no country and is left out, while "en_US" goes on
            // to become "en-US".
            if (U_FAILURE(status) || country[0] == '\0') continue;
            std::string name(id);
            std::replace(name.begin(), name.end(), '_', '-');
            result.push_back(std::move(name));
        }
        return result;
    }();
    return names;
}

} // namespace engine
