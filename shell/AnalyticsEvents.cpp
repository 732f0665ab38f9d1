/*
 * Assembles the key/value lists sent to analytics and decides when the user properties go out
 * again. WithCommonProperties merges the common list behind an event's own entries, while
 * UserProperties gathers app, device, screen, progress and experiment values. UpdateUserProps
 * takes a snapshot through Current, compares it with the static `previous`, and hands the full
 * user list to AnalyticsClient on a difference or when forced. That snapshot is the only state
 * kept here, and it lasts across calls.
 */
#include "shell/AnalyticsEvents.h"

#include "app/AppRoot.h"
#include "app/DeviceInfo.h"
#include "app/ExtensionMethods.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "platform/TimeUtils.h"
#include "scores/Scores.h"
#include "settings/ABTesting.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/core/World.h"
#include "engine/text/Culture.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

// Used for both the common and the user list, so the two report the mode in the same words.
std::string NavigationMode()
{
    return PelluviaController::IsNewNavi ? "new" : "old";
}

} // namespace

// Starts with false, zero and empty values, so the first unforced update sends as soon as one
// watched value differs from these defaults.
AnalyticsEvents::Watched AnalyticsEvents::previous;

AnalyticsClient::Properties AnalyticsEvents::CommonProperties()
{
    // The two running times keep one decimal, so 12.34 s goes out as "12.3", and the time since
    // install keeps none.
    return {{"setLanguage", Settings::Language()},
            {"level", Settings::LevelOfDifficulty()},
            {"testMode", std::string(Settings::AutoTest() ? "autoTest" : "no")},
            {"appTimeActive", engine::Culture::FormatFixed(TimeUtils::RealtimeSinceStartup(), 1)},
            {"appTimeInFocus", engine::Culture::FormatFixed(AppRoot::AppTimeActive(), 1)},
            {"appTimeSinceInstall", engine::Culture::FormatFixed(AppRoot::AppTimeSinceInstall(), 0)},
            {"daysSinceInstall", AppRoot::DaysSinceInstall()},
            {"navigationMode", NavigationMode()}};
}

// Takes the list by value and appends to it, so the caller's entries keep their order and stay in
// front. A caller that already set "level" keeps its own value and gains the other seven common
// entries.
AnalyticsClient::Properties AnalyticsEvents::WithCommonProperties(AnalyticsClient::Properties properties)
{
    for (auto& [key, value] : CommonProperties())
    {
        // The init capture gives the lambda an ordinary reference to the key, as not every
        // compiler accepts a structured binding captured by name.
        const bool set = std::any_of(properties.begin(), properties.end(),
                                     [&, &name = key](const auto& entry) { return entry.first == name; });
        // Key and value are moved out of the temporary list, which is why this comes after the
        // search that still reads the key.
        if (!set) properties.emplace_back(std::move(key), std::move(value));
    }
    return properties;
}

AnalyticsEvents::Watched AnalyticsEvents::Current()
{
    // Filled by position, so the order must match the fields of Watched; swapping two neighbouring
    // texts would still compile. Values not listed here, such as totalStars or the screen size,
    // trigger no send by themselves and travel with the next one.
    return {Settings::DeveloperMode(),
            Settings::Language(),
            Settings::UserAgeString(),
            Settings::LevelOfDifficulty(),
            ABTesting::abExpBucket + ABTesting::abExpExposure,
            AppRoot::session.sequenceOfLessonsStarted,
            AppRoot::session.sequenceOfLessonsFinished,
            AppRoot::session.sequenceOfLessonsDone,
            AppRoot::session.totalDownloadsFinished,
            Settings::OneSignalUserId()};
}

AnalyticsClient::Properties AnalyticsEvents::UserProperties()
{
    // Without a current world the size is reported as 0 x 0 and the dpi falls back to the settings
    // default.
    const engine::World* world = engine::World::Current();
    const int width = world ? world->GetScreen().width : 0;
    const int height = world ? world->GetScreen().height : 0;
    const double dpi = world ? world->GetScreen().dpi : Settings::defaultDpi;
    // In the aspect ratio the cast avoids integer division, so 1920 x 1080 gives "1.7778" and not
    // 1, and a height of 0 gives 0 instead of a division by zero.
    AnalyticsClient::Properties properties{
        {"appVersion", Settings::APP_VERSION()},
        {"bundleVersion", Settings::BUILD_VERSION()},
        {"devMode", ExtensionMethods::LowerTrueFalse(Settings::DeveloperMode())},
        {"devModeOrDebugApp", ExtensionMethods::LowerTrueFalse(
                                  Settings::DevApp() || Settings::DeveloperMode() || Settings::AutoTest())},
        {"bundleId", DeviceInfo::applicationIdentifier},
        {"deviceUniqueId", DeviceInfo::DeviceUniqueIdentifier()},
        {"setLanguage", Settings::Language()},
        {"osLanguage", PlatformAPIs::getLocale()},
        {"syslanguage", Localization::GetSystemLanguage()},
        {"userAge", Settings::UserAgeString()},
        {"level", Settings::LevelOfDifficulty()},
        {"assetsRes", Settings::BestResolution()},
        {"gpuSpeed", engine::Culture::FormatFixed(Settings::minGpuSetPixelsDelay(), 0)},
        {"gpuSpeedRead", engine::Culture::FormatFixed(Settings::minGpuReadPixelsDelay(), 0)},
        {"screenWidth", std::to_string(width)},
        {"screenHeight", std::to_string(height)},
        {"screenAspectR",
         engine::Culture::FormatFixed(height > 0 ? static_cast<double>(width) / height : 0.0, 4)},
        {"screenDpi", dpi},
        {"totalLessonsStarted", AppRoot::session.totalLessonsStarted},
        {"totalLessonsFinished", AppRoot::session.totalLessonsFinished},
        {"totalLessonsDone", AppRoot::session.totalLessonsDone},
        {"totalLessonsDoneMost", AppRoot::session.totalLessonsDoneMost},
        {"totalTasksStarted", AppRoot::session.totalTasksStarted},
        {"totalTasksFinished", AppRoot::session.totalTasksFinished},
        {"totalTasksDone", AppRoot::session.totalTasksDone},
        {"totalDnldStarted", AppRoot::session.totalDownloadsStarted},
        {"totalDnldFinished", AppRoot::session.totalDownloadsFinished},
        {"totalDnldSucceeded", AppRoot::session.totalDownloadsDone},
        {"sequenceOfLessonsStarted", AppRoot::session.sequenceOfLessonsStarted},
        {"sequenceOfLessonsFinished", AppRoot::session.sequenceOfLessonsFinished},
        {"sequenceOfLessonsDone", AppRoot::session.sequenceOfLessonsDone},
        {"totalStars", Scores::TotalScores()},
        {"totalDiamonds", Scores::TotalAdditionalScores()},
        {"navigationMode", NavigationMode()}};
    // Exposure and the navigation experiment are reported only along with a bucket; without one,
    // none of the three keys appears.
    if (!ABTesting::abExpBucket.empty())
    {
        properties.emplace_back("abExp_bucket", ABTesting::abExpBucket);
        properties.emplace_back("abExp_exposure", ABTesting::abExpExposure);
        if (!ABTesting::abExpNewNav.empty())
            properties.emplace_back("abExp_NewNavEx", ABTesting::abExpNewNav);
    }
    // An unset id is left out of the list, not sent as empty text.
    if (const std::string id = Settings::OneSignalUserId(); !id.empty())
        properties.emplace_back("oneSignalUserId", id);
    return properties;
}

void AnalyticsEvents::UpdateUserProps(bool all)
{
    const Watched now = Current();
    if (!all && now == previous) return;
    AnalyticsClient::Instance().SetUserProperties(UserProperties());
    // Stored after forced sends too, so an unforced call right after one stays silent unless a
    // watched value has changed.
    previous = now;
}

void AnalyticsEvents::ResetForTests()
{
    previous = Watched{};
}

} // namespace pelluvia
