#pragma once

#include "platform/AnalyticsClient.h"

#include <optional>
#include <string>

namespace pelluvia
{

// The properties every event of AppRoot::SendEvent gets (through ShellWiring) and the analytics
// user properties with their change test. Fixed-point texts use '.' (the number format never follows the app
// language). Static, main thread only.
class AnalyticsEvents final
{
public:
    AnalyticsEvents() = delete;

    // "setLanguage", "level", "testMode", "appTimeActive", "appTimeInFocus",
    // "appTimeSinceInstall", "daysSinceInstall", "navigationMode", in this order.
    static AnalyticsClient::Properties CommonProperties();
    // The caller's properties, then each common property whose key the caller did not set.
    static AnalyticsClient::Properties WithCommonProperties(AnalyticsClient::Properties properties);

    // The user properties of this moment, in their order.
    static AnalyticsClient::Properties UserProperties();
    // Sends the user properties when `all` or when a watched value changed since the last send.
    static void UpdateUserProps(bool all);

    static void ResetForTests();

private:
    // The values sent with the last update.
    struct Watched
    {
        bool prevDevMode = false;
        std::string prevSetLanguage;
        std::string prevAge;
        int prevDiff = 0;
        std::string prevABtest;
        std::string prevSequenceOfLessonsStarted;
        std::string prevSequenceOfLessonsFinished;
        std::string prevSequenceOfLessonsDone;
        int prevTotalDownloadsFinished = 0;
        std::string prevOneSignalUserId;
        bool operator==(const Watched&) const = default;
    };
    static Watched Current();
    static Watched previous;
};

} // namespace pelluvia
