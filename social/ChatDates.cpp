#include "social/ChatDates.h"

#include "platform/TimeUtils.h"
#include "settings/Localization.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace pelluvia
{

namespace
{

icu::Locale CultureLocale()
{
    std::string name = Localization::currentCultureInfo;
    for (char& c : name)
        if (c == '-') c = '_';
    return icu::Locale(name.empty() ? "en_US" : name.c_str());
}

// Formats the local wall time by a skeleton in the culture's pattern, in a zone-free calendar
// (the offset is already in the value).
std::string Format(const ChatDates::Local& local, const char* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = CultureLocale();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status)) return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString text;
    format.format(static_cast<UDate>(local.localMilliseconds), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

ChatDates::Local ChatDates::ToLocal(std::int64_t utcMilliseconds)
{
    Local local;
    local.localMilliseconds =
        utcMilliseconds + static_cast<std::int64_t>(TimeUtils::LocalOffsetMinutes()) * 60000;
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("UTC"), status);
    // Proleptic Gregorian, as the ticks count.
    calendar.setGregorianChange(-8.64e15, status);
    calendar.setTime(static_cast<UDate>(local.localMilliseconds), status);
    if (U_SUCCESS(status))
    {
        local.year = calendar.get(UCAL_EXTENDED_YEAR, status);
        local.dayOfYear = calendar.get(UCAL_DAY_OF_YEAR, status);
    }
    return local;
}

std::string ChatDates::ShortTime(const Local& local)
{
    return Format(local, "jmm");
}

std::string ChatDates::MonthDay(const Local& local)
{
    return Format(local, "MMMMd");
}

} // namespace pelluvia
