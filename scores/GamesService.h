#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The games service of the platform. A Linux desktop has none: the service is unavailable, so the
// app neither asks about nor tries a sign-in (its achievements are kept by the app alone). A
// stand-in, which keeps the service's side in memory and records every call, makes it available
// for developers and tests, so the bridge (PlayGamesScript) can run as it would against a real
// service: its outcomes come from "games-service.json" in the data folder when present
// (LoadFromFile), or from tests setting `available` and the rest of the state:
//   {"signIn": ["success", "failure"], "userName": "...", "reportsSucceed": true,
//    "records": [{"id": "...", "percent": 100, "completed": true, "date": "MM/dd/yyyy HH:mm:ss"}],
//    "descriptions": [{"id": "...", "points": 10}]}
// The sign-in answers are used in order, the last one for every later attempt; without any,
// sign-in fails. Answers are delivered at once on the calling (main) thread.
class GamesService final
{
public:
    GamesService() = delete;

    struct Record
    {
        std::string id;
        float percentCompleted = 0.0f; // 0..100
        bool completed = false;
        // Local wall-clock seconds since 1970 of the last report; nullopt when never.
        std::optional<std::int64_t> lastReportedDate;
    };
    struct Description
    {
        std::string id;
        int points = 0;
    };
    enum class SignInAnswer
    {
        Success,
        Failure,
    };

    struct State
    {
        // A service exists on this machine: only the stand-in's file (or a test) makes one.
        bool available = false;
        bool configured = false;
        bool debugLog = false;
        bool authenticated = false;
        std::string userName = "player";
        std::vector<SignInAnswer> signInAnswers;
        std::size_t signInAttempts = 0;
        bool reportsSucceed = true;
        std::vector<Record> records;
        std::vector<Description> descriptions;
        // Every progress report that reached the service: id and percent, in order.
        std::vector<std::pair<std::string, float>> progressReports;
        int achievementsScreenShown = 0;
    };
    static State state;

    // Reads the outcomes from the JSON file and makes the stand-in available; false (nothing
    // changed, the service stays as it was) when it is missing or does not read.
    static bool LoadFromFile(const std::filesystem::path& file);
    // Client configuration and activation, with the service's debug log on or off.
    static void Activate(bool debugLog);
    // Silent or with the service's own sign-in screen; the answer: success and an error text.
    static void Authenticate(bool silent, const std::function<void(bool success, std::string error)>& answer);
    static bool IsAvailable() { return state.available; }
    static bool IsAuthenticated() { return state.authenticated; }
    static const std::string& UserName() { return state.userName; }
    static void SignOut() { state.authenticated = false; }
    // The user's records; none when not authenticated.
    static void LoadAchievements(const std::function<void(std::vector<Record>)>& answer);
    static void LoadDescriptions(const std::function<void(std::vector<Description>)>& answer);
    // Reports percent (0..100) of an achievement; the answer tells whether the service took it.
    static void ReportProgress(std::string_view id, float percent, const std::function<void(bool)>& answer);
    static void ShowAchievementsUI() { ++state.achievementsScreenShown; }

    static void ResetForTests();
};

} // namespace pelluvia
