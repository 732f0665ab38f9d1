#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pelluvia
{

class AppRoot;

// The usage counters and app-time bookkeeping behind AppRoot's counter and time operations,
// kept in the preferences store. Counts are per item "<number>_<language>"; an item counted
// for the first time raises its prefix's total and may extend a first-time sequence
// ("ru:7;en:12;"). Counts kept by older versions under one key per item still count. Times are
// epoch seconds of the engine clock; the install epoch is 2017-12-17 00:00 (UTC, or local for
// the streak). Static, main thread only.
class UsageCounters final
{
public:
    UsageCounters() = delete;

    // 2017-12-17 00:00:00 UTC in epoch seconds.
    static constexpr long long installEpochSeconds = 1513468800;

    // Counts item no_language under the prefix `key`; returns 1 for a first count, else 0.
    // `sequence` (nullptr: the prefix keeps none) and `totalDone` are updated in place.
    static int RegisterTaskEvent(int no, std::string_view language, std::string_view key,
                                 std::string* sequence, int& totalDone);
    // The per-type count of a done task; the type joins `typesList` the first time.
    static int RegisterTaskTypeEvent(int no, std::string_view language, std::string_view key,
                                     std::string_view type, std::map<std::string, int, std::less<>>& totals,
                                     std::string& typesList);
    static void UpdateTotalsForLessons();

    static float AppTimeSinceInstall(float active);
    static int CurrentMinute();
    static int CurrentDay();
    static int DayOfInstall();
    static int DaysInARowAppLaunched();
    static void UpdateAppTime(AppRoot& main);
};

} // namespace pelluvia
