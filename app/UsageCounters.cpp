/*
 * Counts events per numbered item and language, and tracks app time, install day and launch
 * streak, with the lasting values in the preference store. RegisterTaskEvent writes counts, totals
 * and sequences under keys joined from a prefix, and RegisterTaskTypeEvent runs the same path with
 * the type added to the prefix. UpdateTotalsForLessons builds matching keys to load the results
 * into AppRoot::session, so key changes have to be made on both sides.
 */
#include "app/UsageCounters.h"

#include "app/AppRoot.h"
#include "app/CoreSettings.h"
#include "app/PackedMap.h"
#include "app/TextUtils.h"
#include "platform/TimeUtils.h"

#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

// The store Settings opened (CoreSettings::store), read and written as Settings does: reads
// give the default and writes are lost while no store is open.
int GetInt(std::string_view key, int defaultValue)
{
    return CoreSettings::store ? CoreSettings::store->GetInt(key, defaultValue) : defaultValue;
}

void SetInt(std::string_view key, int value)
{
    if (CoreSettings::store) CoreSettings::store->SetInt(key, value);
}

std::string GetString(std::string_view key, std::string_view defaultValue)
{
    return CoreSettings::store ? CoreSettings::store->GetString(key, defaultValue)
                               : std::string(defaultValue);
}

void SetString(std::string_view key, std::string_view value)
{
    if (CoreSettings::store) CoreSettings::store->SetString(key, value);
}

// The count of `item` in the packed map under `counts`: -1 when absent or empty, 0 when not a
// number.
int GetCount(std::string_view counts, std::string_view item)
{
    const auto entry = PackedMap::Read(GetString(counts, ""), item);
    if (!entry || entry->empty()) return -1;
    return engine::Culture::ParseInt(*entry).value_or(0);
}

void SetCount(std::string_view counts, std::string_view item, int count)
{
    SetString(counts, PackedMap::Write(GetString(counts, ""), item, std::to_string(count)));
}

std::string Key(std::initializer_list<std::string_view> parts)
{
    std::string key;
    for (std::string_view part : parts)
        key += part;
    return key;
}

bool ListHas(std::string_view list, std::string_view entry)
{
    const std::vector<std::string> entries = TextUtils::Split(list, ';', true);
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The ten counter prefixes with a total, and their totals in the AppRoot session.
struct Totals
{
    std::string_view first;
    std::string_view second;
    int* total;
};

} // namespace

// Returns 1 when the item is counted for the first time in this language, 0 on a repeat, so the
// total counts distinct item and language pairs, not events. The stored total replaces whatever
// totalDone held. A null sequence leaves the sequence keys untouched; otherwise it receives the
// stored text, on repeats too.
int UsageCounters::RegisterTaskEvent(int no, std::string_view language, std::string_view key,
                                     std::string* sequence, int& totalDone)
{
    const std::string item = std::to_string(no) + "_" + std::string(language);
    const std::string counts = Key({key, AppRoot::countsKey});
    int count = GetCount(counts, item);
    // A count may sit under its own key instead of in the packed map. With 3 there and nothing in
    // the map, the event is a repeat and 4 goes into the map, which then takes precedence.
    if (count < 1)
        if (const int legacy = GetInt(Key({key, item}), -1); legacy >= 1) count = legacy;
    totalDone = GetInt(Key({key, AppRoot::totalKey}), 0);
    const std::string sequenceKey = Key({key, AppRoot::sequenceKey});
    if (sequence) *sequence = GetString(sequenceKey, "");
    if (count > 0)
    {
        SetCount(counts, item, count + 1);
        return 0;
    }
    SetInt(Key({key, AppRoot::totalKey}), ++totalDone);
    if (sequence)
    {
        // The language last written is kept beside the sequence, so its name is added only on a
        // change: after "en:3;", item 5 in de gives "en:3;de:5;" and item 7 in de then gives
        // "en:3;de:5;7;".
        const std::string languageKey = sequenceKey + "lang";
        const bool switched = language != GetString(languageKey, "");
        if (switched) *sequence += std::string(language) + ":";
        *sequence += std::to_string(no) + ";";
        SetString(sequenceKey, *sequence);
        if (switched) SetString(languageKey, language);
    }
    SetCount(counts, item, 1);
    return 1;
}

// typesList has to hold the complete stored list on entry, because a new type is appended to it
// and the result replaces the stored text.
int UsageCounters::RegisterTaskTypeEvent(int no, std::string_view language, std::string_view key,
                                         std::string_view type,
                                         std::map<std::string, int, std::less<>>& totals,
                                         std::string& typesList)
{
    const auto known = totals.find(type);
    int total = known == totals.end() ? 0 : known->second;
    const int result = RegisterTaskEvent(no, language, Key({key, "_", type}), nullptr, total);
    totals[std::string(type)] = total;
    // Whole entries: a type whose name is part of another's ("choose" in "choose_answers") is
    // still listed.
    if (ListHas(typesList, type)) return result;
    typesList = typesList.empty() ? std::string(type) : typesList + ";" + std::string(type);
    SetString(Key({key, "_", AppRoot::typesListKey}), typesList);
    return result;
}

void UsageCounters::UpdateTotalsForLessons()
{
    const Totals totals[] = {
        {AppRoot::lessonKey, AppRoot::startedKey, &AppRoot::session.totalLessonsStarted},
        {AppRoot::lessonKey, AppRoot::finishedKey, &AppRoot::session.totalLessonsFinished},
        {AppRoot::lessonKey, AppRoot::doneMostKey, &AppRoot::session.totalLessonsDoneMost},
        {AppRoot::lessonKey, AppRoot::doneKey, &AppRoot::session.totalLessonsDone},
        {AppRoot::taskKey, AppRoot::startedKey, &AppRoot::session.totalTasksStarted},
        {AppRoot::taskKey, AppRoot::finishedKey, &AppRoot::session.totalTasksFinished},
        {AppRoot::taskKey, AppRoot::doneKey, &AppRoot::session.totalTasksDone},
        {AppRoot::downloadKey, AppRoot::startedKey, &AppRoot::session.totalDownloadsStarted},
        {AppRoot::downloadKey, AppRoot::finishedKey, &AppRoot::session.totalDownloadsFinished},
        {AppRoot::downloadKey, AppRoot::doneKey, &AppRoot::session.totalDownloadsDone},
    };
    // This is the total key RegisterTaskEvent writes when its key is first + second; one never
    // written reads as 0.
    for (const Totals& entry : totals)
        *entry.total = GetInt(Key({entry.first, entry.second, AppRoot::totalKey}), 0);
    AppRoot::session.sequenceOfLessonsStarted =
        GetString(Key({AppRoot::lessonKey, AppRoot::startedKey, AppRoot::sequenceKey}), "");
    AppRoot::session.sequenceOfLessonsFinished =
        GetString(Key({AppRoot::lessonKey, AppRoot::finishedKey, AppRoot::sequenceKey}), "");
    AppRoot::session.sequenceOfLessonsDone =
        GetString(Key({AppRoot::lessonKey, AppRoot::doneKey, AppRoot::sequenceKey}), "");
    AppRoot::session.sequenceOfTasksFinished =
        GetString(Key({AppRoot::taskKey, AppRoot::finishedKey, AppRoot::sequenceKey}), "");
    AppRoot::session.sequenceOfTasksDone =
        GetString(Key({AppRoot::taskKey, AppRoot::doneKey, AppRoot::sequenceKey}), "");

    const std::string typeKey = Key({AppRoot::taskKey, AppRoot::doneKey, "_"});
    AppRoot::session.listOfTaskTypes = GetString(typeKey + std::string(AppRoot::typesListKey), "");
    // Cleared first so that types absent from the stored list do not linger; an empty list leaves
    // the map empty.
    AppRoot::session.totalTaskTypeDone.clear();
    for (const std::string& type : TextUtils::Split(AppRoot::session.listOfTaskTypes, ';', false))
        AppRoot::session.totalTaskTypeDone[type] = GetInt(typeKey + type + std::string(AppRoot::totalKey), 0);
}

// Adds this session's active seconds to those of earlier sessions. A negative base means not
// loaded yet; it is read once and then stays fixed, because the store soon holds base plus active.
// With 100 stored and active at 8, 108 is saved, and taking that as the base would count the 8
// seconds twice.
float UsageCounters::AppTimeSinceInstall(float active)
{
    if (AppRoot::session.prevSessionsAppTimeActive < 0.0f)
    {
        const std::string stored = GetString("app_time_since_installed", "");
        AppRoot::session.prevSessionsAppTimeActive =
            stored.empty() ? 0.0f
                           : static_cast<float>(engine::Culture::ParseFloatInvariant(stored).value_or(0.0));
    }
    const float result = active + AppRoot::session.prevSessionsAppTimeActive;
    if (active - AppRoot::session.prevAppTimeActive > 5.0f)
    {
        SetString("app_time_since_installed", engine::Culture::FormatFixed(result, 0));
        AppRoot::session.prevAppTimeActive = active;
    }
    return result;
}

int UsageCounters::CurrentMinute()
{
    return static_cast<int>((TimeUtils::EpochSeconds() - installEpochSeconds) / 60);
}

int UsageCounters::CurrentDay()
{
    return static_cast<int>((TimeUtils::EpochSeconds() - installEpochSeconds) / 86400);
}

// The day of the first call, kept from then on; a stored text that is not a number gives 0.
int UsageCounters::DayOfInstall()
{
    const std::string stored = GetString("app_installed_day", "");
    if (stored.empty())
    {
        const int today = CurrentDay();
        SetString("app_installed_day", std::to_string(today));
        return today;
    }
    return engine::Culture::ParseInt(stored).value_or(0);
}

int UsageCounters::DaysInARowAppLaunched()
{
    const long long local = TimeUtils::EpochSeconds() +
                            static_cast<long long>(TimeUtils::LocalOffsetMinutes()) * 60 -
                            installEpochSeconds;
    const int day = static_cast<int>(local / 86400);
    // Hours since the same origin as the day, not the hour of the day, so differences hold across
    // midnight.
    const int hour = static_cast<int>(local / 3600);
    const int a = GetInt("app_previous_start_day", 0);
    if (a == 0) SetInt("app_previous_start_day", day);
    const int b = GetInt("app_previous_start_hour", 0);
    if (b == 0) SetInt("app_previous_start_hour", hour);
    int streak = GetInt("app_start_days_in_raw", 1);
    // The next day counts only with a gap of at least 4 in whole hours. After day 10, hour 263, a
    // launch at hour 265 is already day 11 but changes nothing, while one at hour 267 raises the
    // streak.
    if (day - a == 1 && hour - b > 3)
    {
        SetInt("app_previous_start_day", day);
        SetInt("app_previous_start_hour", hour);
        ++streak;
    }
    else if (day - a >= 2)
    {
        // A skipped day restarts the streak at 1. On first use a is still 0 here, although the day
        // was just stored, so a day of 2 or more takes this branch too.
        streak = 1;
        SetInt("app_previous_start_day", day);
        SetInt("app_previous_start_hour", hour);
    }
    SetInt("app_start_days_in_raw", streak);
    return streak;
}

void UsageCounters::UpdateAppTime(AppRoot& main)
{
    const float now = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    const float delta = now - main.prevRealtimeTime;
    // Moved forward before the return below, so that paused time and stalls are dropped instead of
    // landing in the next delta.
    main.prevRealtimeTime = now;
    // A longer frame is a stall or a return from the background.
    if (delta >= 3.0f || main.isAppPaused) return;
    AppRoot::session.totalTimeSpentInForeground += delta;
    if (AppRoot::LastActiveScene() == "LessonScene") main.totalTimeSpentOnLessons += delta;
    // Either a recent write or a recent foreground event holds this back, which keeps the store
    // from being written on every frame.
    if (now - main.prevForegroundTimeStored > 12.0f && now - main.timeOfLastForegroundEvent > 12.0f)
    {
        // Kept in 32 bits, as Settings::LastTimeRunningInForeground reads it.
        SetInt(CoreSettings::lastForegroundKey, static_cast<std::int32_t>(TimeUtils::EpochSeconds()));
        main.prevForegroundTimeStored = now;
    }
}

} // namespace pelluvia
