#include "app/UsageCounters.h"

#include "app/Main.h"
#include "app/TimeUtils.h"
#include "settings/Settings.h"

#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"

namespace pelluvia
{
namespace
{

std::string Key(std::initializer_list<std::string_view> parts)
{
    std::string key;
    for (std::string_view part : parts)
        key += part;
    return key;
}

int GetInt(std::string_view key, int defaultValue)
{
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void SetInt(std::string_view key, int value)
{
    if (engine::Preferences* store = Settings::Store()) store->SetInt(key, value);
}

std::string GetString(std::string_view key)
{
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetString(key) : std::string();
}

void SetString(std::string_view key, std::string_view value)
{
    if (engine::Preferences* store = Settings::Store()) store->SetString(key, value);
}

bool ListHas(std::string_view list, std::string_view entry)
{
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (list.substr(start, end - start) == entry) return true;
        start = end + 1;
    }
    return false;
}

// The ten counter prefixes with a total, and their totals on Main.
struct Totals
{
    std::string_view first;
    std::string_view second;
    int* total;
};

} // namespace

int UsageCounters::RegisterTaskEvent(int no, std::string_view language, std::string_view key,
                                     std::string* sequence, int& totalDone)
{
    const std::string item = std::to_string(no) + "_" + std::string(language);
    const std::string counts = Key({key, Main::countsKey});
    int count = Settings::IntValueForKey(counts, item, -1);
    if (count < 1)
        if (const int legacy = GetInt(Key({key, item}), -1); legacy >= 1) count = legacy;
    totalDone = GetInt(Key({key, Main::totalKey}), 0);
    const std::string sequenceKey = Key({key, Main::sequenceKey});
    if (sequence) *sequence = GetString(sequenceKey);
    if (count > 0)
    {
        Settings::IntValueForKey(counts, item, count + 1);
        return 0;
    }
    SetInt(Key({key, Main::totalKey}), ++totalDone);
    if (sequence)
    {
        const std::string languageKey = sequenceKey + "lang";
        const bool switched = language != GetString(languageKey);
        if (switched) *sequence += std::string(language) + ":";
        *sequence += std::to_string(no) + ";";
        SetString(sequenceKey, *sequence);
        if (switched) SetString(languageKey, language);
    }
    Settings::IntValueForKey(counts, item, 1);
    return 1;
}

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
    SetString(Key({key, "_", Main::typesListKey}), typesList);
    return result;
}

void UsageCounters::UpdateTotalsForLessons()
{
    const Totals totals[] = {
        {Main::lessonKey, Main::startedKey, &Main::totalLessonsStarted},
        {Main::lessonKey, Main::finishedKey, &Main::totalLessonsFinished},
        {Main::lessonKey, Main::doneMostKey, &Main::totalLessonsDoneMost},
        {Main::lessonKey, Main::doneKey, &Main::totalLessonsDone},
        {Main::taskKey, Main::startedKey, &Main::totalTasksStarted},
        {Main::taskKey, Main::finishedKey, &Main::totalTasksFinished},
        {Main::taskKey, Main::doneKey, &Main::totalTasksDone},
        {Main::downloadKey, Main::startedKey, &Main::totalDownloadsStarted},
        {Main::downloadKey, Main::finishedKey, &Main::totalDownloadsFinished},
        {Main::downloadKey, Main::doneKey, &Main::totalDownloadsDone},
    };
    for (const Totals& entry : totals)
        *entry.total = GetInt(Key({entry.first, entry.second, Main::totalKey}), 0);
    Main::sequenceOfLessonsStarted = GetString(Key({Main::lessonKey, Main::startedKey, Main::sequenceKey}));
    Main::sequenceOfLessonsFinished = GetString(Key({Main::lessonKey, Main::finishedKey, Main::sequenceKey}));
    Main::sequenceOfLessonsDone = GetString(Key({Main::lessonKey, Main::doneKey, Main::sequenceKey}));
    Main::sequenceOfTasksFinished = GetString(Key({Main::taskKey, Main::finishedKey, Main::sequenceKey}));
    Main::sequenceOfTasksDone = GetString(Key({Main::taskKey, Main::doneKey, Main::sequenceKey}));

    const std::string typeKey = Key({Main::taskKey, Main::doneKey, "_"});
    Main::listOfTaskTypes = GetString(typeKey + std::string(Main::typesListKey));
    Main::totalTaskTypeDone.clear();
    const std::string& list = Main::listOfTaskTypes;
    for (std::size_t start = 0; start < list.size();)
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (end > start)
        {
            const std::string type = list.substr(start, end - start);
            Main::totalTaskTypeDone[type] = GetInt(typeKey + type + std::string(Main::totalKey), 0);
        }
        start = end + 1;
    }
}

float UsageCounters::AppTimeSinceInstall(float active)
{
    if (Main::prevSessionsAppTimeActive < 0.0f)
    {
        const std::string stored = GetString("app_time_since_installed");
        Main::prevSessionsAppTimeActive =
            stored.empty() ? 0.0f
                           : static_cast<float>(engine::Culture::ParseFloatInvariant(stored).value_or(0.0));
    }
    const float result = active + Main::prevSessionsAppTimeActive;
    if (active - Main::prevAppTimeActive > 5.0f)
    {
        SetString("app_time_since_installed", engine::Culture::FormatFixed(result, 0));
        Main::prevAppTimeActive = active;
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

int UsageCounters::DayOfInstall()
{
    const std::string stored = GetString("app_installed_day");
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
    const int hour = static_cast<int>(local / 3600);
    const int a = GetInt("app_previous_start_day", 0);
    if (a == 0) SetInt("app_previous_start_day", day);
    const int b = GetInt("app_previous_start_hour", 0);
    if (b == 0) SetInt("app_previous_start_hour", hour);
    int streak = GetInt("app_start_days_in_raw", 1);
    if (day - a == 1 && hour - b > 3)
    {
        SetInt("app_previous_start_day", day);
        SetInt("app_previous_start_hour", hour);
        ++streak;
    }
    else if (day - a >= 2)
    {
        streak = 1;
        SetInt("app_previous_start_day", day);
        SetInt("app_previous_start_hour", hour);
    }
    SetInt("app_start_days_in_raw", streak);
    return streak;
}

void UsageCounters::UpdateAppTime(Main& main)
{
    const float now = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    const float delta = now - main.prevRealtimeTime;
    main.prevRealtimeTime = now;
    // A longer frame is a stall or a return from the background.
    if (delta >= 3.0f || main.isAppPaused) return;
    Main::totalTimeSpentInForeground += delta;
    if (Main::lastActiveScene == "LessonScene") main.totalTimeSpentOnLessons += delta;
    if (now - main.prevForegroundTimeStored > 12.0f && now - main.timeOfLastForegroundEvent > 12.0f)
    {
        Settings::SetLastTimeRunningInForeground(TimeUtils::EpochSeconds());
        main.prevForegroundTimeStored = now;
    }
}

} // namespace pelluvia
