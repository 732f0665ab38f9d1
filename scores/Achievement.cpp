/*
 * Keeps one badge's lock state, progress and unlock date, and turns the date into fixed-width text
 * and back. The constructor, SetUnlockDate and Unlock share the date field, and whichever supplies
 * a value first wins. FormatDate and ParseDate must keep the same layout, since one has to read
 * what the other writes.
 */
#include "scores/Achievement.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace pelluvia
{
namespace
{

constexpr std::string_view minimumDate = "01/01/0001 00:00:00";

// Succeeds only when the whole field is a number: from_chars stops at the first character that
// does not fit, so "1/" ends early and is refused, as is a leading space.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t length, int& value)
{
    if (at + length > text.size()) return false;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    return error == std::errc{} && end == begin + length;
}

} // namespace

Achievement::Achievement(std::string key, std::string gamesId, float progress, int rewardPoints,
                         std::optional<LocalSeconds> date)
    : achievement_id(std::move(key)), achievement_google_id(std::move(gamesId)),
      achivement_progress(progress), reward(rewardPoints), unlockDate(date)
{
}

void Achievement::Unlock(LocalSeconds now)
{
    unlocked = true;
    achivement_progress = 100.0f;
    if (!unlockDate) unlockDate = now;
}

void Achievement::SetProgress(float value)
{
    achivement_progress = std::max(achivement_progress, value);
}

void Achievement::SetUnlockDate(std::optional<LocalSeconds> value)
{
    if (!unlockDate) unlockDate = value;
}

std::string Achievement::FormatDate(std::optional<LocalSeconds> date)
{
    if (!date) return std::string(minimumDate);
    using namespace std::chrono;
    // The value is already local, so sys_seconds serves only for calendar arithmetic and no zone
    // is applied. floor rounds down where a plain division would truncate, so -1 gives 12/31/1969
    // 23:59:59.
    const sys_seconds time{seconds(*date)};
    const sys_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<Achievement::LocalSeconds> Achievement::ParseDate(std::string_view text)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The length test must stay first, as it makes the fixed indexes valid.
    if (text.size() != minimumDate.size() || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ReadNumber(text, 0, 2, month) || !ReadNumber(text, 3, 2, day) || !ReadNumber(text, 6, 4, year) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) ||
        !ReadNumber(text, 17, 2, second))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses days such as 02/30, which sys_days would roll into March. Refusing year 1 makes
    // the minimum date read back as unset.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59 || year <= 1) return std::nullopt;
    const sys_seconds time = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second);
    return time.time_since_epoch().count();
}

} // namespace pelluvia
