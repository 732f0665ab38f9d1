#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// A client of the analytics service's HTTP batch interface: each event becomes one JSON
// record in a memory queue, and the queue is posted in batches of EVENT_UPLOAD_THRESHOLD to
// eventLogUrl + "/2/httpapi" as {"api_key": ..., "events": [...]}. Records leave the queue
// only once the service answered with "\"code\":200"; a failed post keeps them for the next
// round (one round a second). EndSession flushes everything queued in one batch; a post under
// way goes on and no record is dropped, sent twice or removed twice.
//
// The client is off until init is given a key: the key comes from the build configuration
// (the CMake cache variable PELLUVIA_ANALYTICS_KEY, BuildKey(); empty by default), never from
// the source. Records not sent are lost when the app ends. The routines run on the platform
// bridge's object (PlatformAPIs::instance): without it records wait in the queue. Main thread.
class AmplitudeS final
{
public:
    static constexpr std::string_view START_SESSION_EVENT = "session_start";
    static constexpr std::string_view END_SESSION_EVENT = "session_end";
    static constexpr int EVENT_UPLOAD_THRESHOLD = 10;
    // The batch a session end sends: everything queued.
    static constexpr int flushThreshold = 30;
    static constexpr std::string_view batchPath = "/2/httpapi";

    static AmplitudeS& Instance();
    // The key and the service's base address the build was configured with
    // (PELLUVIA_ANALYTICS_KEY, PELLUVIA_ANALYTICS_URL); "" when none.
    static std::string_view BuildKey();
    static std::string_view BuildServerUrl();

    // Throws std::invalid_argument("apiKey must not be null or empty") for an empty or blank
    // key. userId is used when longer than 5 characters, else the device identifier.
    void init(std::string_view apiKey, std::string_view userId = "");
    bool IsOn() const { return !apiKey.empty(); }

    void LogEvent(std::string_view eventType);
    void LogEvent(std::string_view eventType, const engine::Json& eventProperties);
    // Null properties are sent as null, null API properties as {}; a timestamp below 1 means now
    // (milliseconds since 1970 UTC).
    void LogEvent(std::string_view eventType, const engine::Json* eventProperties,
                  const engine::Json* apiProperties, std::int64_t timestamp);
    void StartSession();
    void LogStartSession(std::int64_t timestamp);
    void EndSession();
    void LogEndSession(std::int64_t timestamp);
    void setServerUrl(std::string_view serverUrl);

    static std::int64_t CurrentTimeMillis();
    // b's entries, then a's entries whose keys b lacks; the other when one is null.
    static engine::Json Merge(const engine::Json* a, const engine::Json* b);

    // The serialised records waiting, oldest first.
    const std::deque<std::string>& Queue() const { return eventsList; }
    bool IsUploading() const { return startUpload; }
    const std::string& ServerUrl() const { return eventLogUrl; }
    const std::string& UserId() const { return userId; }
    // Diagnostic lines, written only while logging is on.
    void Log(std::string_view message) const;
    // "{message} {property}, {count}: [{items joined by ", "}]" when logging is on.
    void Log(std::string_view message, std::string_view property,
             const std::vector<std::string>& array) const;
    bool logging = false;

    void ResetForTests();

private:
    AmplitudeS() = default;
    engine::Json Record(std::string_view eventType, const engine::Json* eventProperties,
                        const engine::Json* apiProperties, std::int64_t timestamp) const;
    void StartUpload(int threshold);
    engine::Routine UpdateServer(int threshold);
    engine::Routine Post(std::string body, bool& success);

    // The service's base address from the build configuration; replaced by setServerUrl.
    std::string eventLogUrl{BuildServerUrl()};
    std::string apiKey;
    std::string userId;
    std::string deviceId;
    std::deque<std::string> eventsList;
    bool startUpload = false;
    engine::RoutineHandle UpdateServerCo;
    // Raised to flush the whole queue by the routine under way.
    int threshold = EVENT_UPLOAD_THRESHOLD;
    std::string wwwErrLast;
};

} // namespace pelluvia
