/*
 * Queues analytics events as serialised JSON and posts them in batches from a single coroutine.
 * Once init has supplied the key and identifiers, the LogEvent overloads lead to one that builds a
 * Record, appends it to eventsList and starts UpdateServer if it isn't running. UpdateServer hands
 * records from the front to Post and erases them when Post reports success, while new events join
 * at the back. EndSession steers a running routine through threshold, which sets the batch size
 * and whether a partial batch may go out.
 */
#include "scores/AmplitudeS.h"

#include "app/DeviceInfo.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "platform/TimeUtils.h"
#include "settings/LessonVersion.h"
#include "settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpSystem.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#ifndef PELLUVIA_ANALYTICS_KEY
#define PELLUVIA_ANALYTICS_KEY ""
#endif
#ifndef PELLUVIA_ANALYTICS_URL
#define PELLUVIA_ANALYTICS_URL ""
#endif

namespace pelluvia
{
namespace
{

std::string FirstLine(const std::filesystem::path& file)
{
    if (!engine::FileSystem::Exists(file)) return {};
    std::string text = engine::FileSystem::ReadText(file).value_or("");
    // Without a newline find returns npos, and substr then keeps the whole text.
    text = text.substr(0, text.find('\n'));
    return text;
}

// PRETTY_NAME of /etc/os-release, else "Linux".
std::string OsName()
{
    const std::string text = engine::FileSystem::Exists("/etc/os-release")
                                 ? engine::FileSystem::ReadText("/etc/os-release").value_or("")
                                 : std::string();
    const std::string key = "PRETTY_NAME=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return "Linux";
    // The count runs from after the key to the line end: with the key at 0 and the newline at 30,
    // 30 - 0 - 12 gives 18 characters, quotes included. On a last line without a newline the count
    // becomes huge and substr clamps it to the end of the text.
    std::string value = text.substr(at + key.size(), text.find('\n', at) - at - key.size());
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
}

// The English name of the region of the locale environment ("de_AT.UTF-8" -> "Austria").
std::string Country()
{
    const char* locale = std::getenv("LC_ALL");
    // A variable that is set but empty counts as unset, so LANG still gets its turn.
    if (!locale || !*locale) locale = std::getenv("LANG");
    if (!locale || !*locale) return {};
    std::string name(locale);
    name = name.substr(0, name.find('.'));
    UChar display[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(name.c_str(), "en", display, 128, &status);
    // A name longer than the buffer is reported by ICU as a failure, and a locale without a
    // region, such as "de", gives length 0; both yield an empty country.
    if (U_FAILURE(status) || length <= 0) return {};
    std::string country;
    // Copies the UTF-16 units that are ASCII and drops the others, so the result is valid UTF-8
    // without a conversion.
    for (int32_t i = 0; i < length && i < 128; ++i)
        if (display[i] < 0x80) country += static_cast<char>(display[i]);
    return country;
}

} // namespace

AmplitudeS& AmplitudeS::Instance()
{
    static AmplitudeS instance;
    return instance;
}

std::string_view AmplitudeS::BuildKey()
{
    return PELLUVIA_ANALYTICS_KEY;
}

std::string_view AmplitudeS::BuildServerUrl()
{
    return PELLUVIA_ANALYTICS_URL;
}

// The key is checked before anything is stored, so a throw leaves the earlier key and identifiers
// in place. An empty key is caught too, because all_of is true for an empty range.
void AmplitudeS::init(std::string_view key, std::string_view user)
{
    if (std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        throw std::invalid_argument("apiKey must not be null or empty");
    apiKey = std::string(key);
    deviceId = DeviceInfo::DeviceUniqueIdentifier();
    // Needs deviceId from the line before: "abcde" has 5 characters and falls back to it, "abcdef"
    // is used.
    userId = user.size() > 5 ? std::string(user) : deviceId;
}

std::int64_t AmplitudeS::CurrentTimeMillis()
{
    return TimeUtils::UtcMilliseconds();
}

// On a shared key b wins: a {"x":1,"y":2} with b {"y":3} gives {"x":1,"y":3}. An argument that
// isn't a JSON object is treated like a null one, and two null pointers give a JSON null.
engine::Json AmplitudeS::Merge(const engine::Json* a, const engine::Json* b)
{
    if (!a || !a->is_object()) return b ? *b : engine::Json();
    if (!b || !b->is_object()) return *a;
    engine::Json merged = *b;
    for (const auto& [key, value] : a->items())
        if (!merged.contains(key)) merged[key] = value;
    return merged;
}

// A snapshot taken when the event is logged, not when it is sent: a later init or language change
// doesn't alter records already queued. The system files and the locale are read again for each
// event.
engine::Json AmplitudeS::Record(std::string_view eventType, const engine::Json* eventProperties,
                                const engine::Json* apiProperties, std::int64_t timestamp) const
{
    engine::Json record = engine::Json::object();
    record["event_type"] = std::string(eventType);
    record["event_properties"] = eventProperties ? *eventProperties : engine::Json();
    record["api_properties"] = apiProperties ? *apiProperties : engine::Json::object();
    record["user_properties"] = engine::Json();
    record["timestamp"] = timestamp < 1 ? CurrentTimeMillis() : timestamp;
    record["user_id"] = userId;
    record["device_id"] = deviceId;
    record["platform"] = "";
    record["app_version"] = Settings::AppVersion().ToString();
    record["os_name"] = OsName();
    record["device_manufacturer"] = FirstLine("/sys/class/dmi/id/sys_vendor");
    record["device_model"] = FirstLine("/sys/class/dmi/id/product_name");
    record["country"] = Country();
    record["language"] = Settings::Language();
    return record;
}

void AmplitudeS::LogEvent(std::string_view eventType)
{
    LogEvent(eventType, nullptr, nullptr, 0);
}

void AmplitudeS::LogEvent(std::string_view eventType, const engine::Json& eventProperties)
{
    LogEvent(eventType, &eventProperties, nullptr, 0);
}

void AmplitudeS::LogEvent(std::string_view eventType, const engine::Json* eventProperties,
                          const engine::Json* apiProperties, std::int64_t timestamp)
{
    if (!IsOn()) return;
    eventsList.push_back(
        engine::JsonUtil::Dump(Record(eventType, eventProperties, apiProperties, timestamp)));
    // One routine at a time, since two would post the same front records. If none could start for
    // lack of a host, the next event tries again.
    if (!UpdateServerCo.IsRunning()) StartUpload(EVENT_UPLOAD_THRESHOLD);
}

void AmplitudeS::StartSession()
{
    LogStartSession(CurrentTimeMillis());
}

void AmplitudeS::LogStartSession(std::int64_t timestamp)
{
    const engine::Json api = {{"special", std::string(START_SESSION_EVENT)}};
    LogEvent(START_SESSION_EVENT, nullptr, &api, timestamp);
}

// Returns without waiting for the upload, which goes on in the routine. It queues no end record
// itself; LogEndSession does that and has to come first if the record is to be in the queue by
// then.
void AmplitudeS::EndSession()
{
    // The routine under way takes the flush over, so a batch in flight is neither sent again
    // nor removed twice.
    if (UpdateServerCo.IsRunning())
        threshold = std::max(threshold, flushThreshold);
    else
        StartUpload(flushThreshold);
}

void AmplitudeS::LogEndSession(std::int64_t timestamp)
{
    const engine::Json api = {{"special", std::string(END_SESSION_EVENT)}};
    LogEvent(END_SESSION_EVENT, nullptr, &api, timestamp);
}

void AmplitudeS::setServerUrl(std::string_view serverUrl)
{
    Log("setServerUrl: " + std::string(serverUrl));
    eventLogUrl = std::string(serverUrl);
}

void AmplitudeS::StartUpload(int t)
{
    PlatformAPIs* host = PlatformAPIs::instance.Get();
    if (!host) return;
    threshold = t;
    UpdateServerCo = host->StartRoutine(UpdateServer(t));
}

engine::Routine AmplitudeS::UpdateServer(int t)
{
    threshold = t;
    while (!eventsList.empty())
    {
        // Read anew in each round, so a threshold raised by EndSession takes effect after the
        // current wait or post. With 40 records and a threshold of 30, the first round sends 30
        // and the next the remaining 10.
        int n = threshold;
        if (static_cast<int>(eventsList.size()) < threshold)
        {
            if (threshold <= EVENT_UPLOAD_THRESHOLD)
            {
                // A batch waits until it is full.
                co_await engine::WaitRealSeconds(1.0f);
                continue;
            }
            n = static_cast<int>(eventsList.size());
            // Lowered to the batch size so that a failed flush is retried: with 4 records left,
            // the next round finds 4 against a threshold of 4 and posts them again instead of
            // waiting for 10.
            threshold = n;
        }
        engine::Json events = engine::Json::array();
        int sent = 0;
        for (int i = 0; i < n; ++i)
        {
            std::optional<engine::Json> record =
                engine::JsonUtil::Parse(eventsList[static_cast<std::size_t>(i)]);
            if (record) events.push_back(std::move(*record));
            // Counts unparsable records as well, so they leave the queue with their batch instead
            // of blocking its front.
            ++sent;
        }
        const engine::Json body = {{"api_key", apiKey}, {"events", std::move(events)}};
        startUpload = true;
        bool success = false;
        co_await Post(engine::JsonUtil::Dump(body), success);
        // Records logged meanwhile went to the end: the first `sent` are the ones posted.
        if (success && static_cast<int>(eventsList.size()) >= sent)
            eventsList.erase(eventsList.begin(), eventsList.begin() + sent);
        startUpload = false;
        // Spaces out retries after a failure. The routine still counts as running here, so events
        // logged during the pause are picked up by the loop condition.
        co_await engine::WaitRealSeconds(1.0f);
    }
    threshold = EVENT_UPLOAD_THRESHOLD;
}

// The body is taken by value because the coroutine outlives the caller's temporary; success refers
// to a local of UpdateServer, which stays alive while it awaits this routine.
engine::Routine AmplitudeS::Post(std::string body, bool& success)
{
    success = false;
    if (body.empty() || eventLogUrl.empty()) co_return;
    const std::string url = eventLogUrl + std::string(batchPath);
    engine::HttpRequestOptions options;
    options.headers.Set("Accept", "*/*");
    options.timeoutSeconds = 30.0;
    engine::HttpRequest request =
        engine::HttpSystem::CurrentClient().Post(url, body, "application/json", options);
    co_await engine::WaitUntil([&request] { return request.IsDone(); });
    const std::string response(request.Text());
    if (request.Error().empty())
    {
        // Looks for this exact text in the reply; a reply without it leaves success false, and the
        // batch stays queued.
        success = response.find("\"code\":200") != std::string::npos;
        if (success) Dbg::Log("!!!!!!!!!=======>  " + response, Dbg::Green, false);
        co_return;
    }
    const std::string& error = request.Error();
    // Failed name lookups stay silent, and an error equal to the last one logged isn't repeated:
    // A, A, B, A logs A, B, A.
    if (error.find("Cannot resolve") == std::string::npos && error != wwwErrLast)
    {
        engine::Log::Warning("!!! Amplitude post request to \xE2\x80\x9C" + url +
                             "\xE2\x80\x9D  error: " + error + "\n" + response);
        wwwErrLast = error;
    }
}

void AmplitudeS::Log(std::string_view message) const
{
    if (logging) engine::Log::Info(message);
}

void AmplitudeS::Log(std::string_view message, std::string_view property,
                     const std::vector<std::string>& array) const
{
    if (!logging) return;
    std::string items;
    for (const std::string& item : array)
        items += (items.empty() ? "" : ", ") + item;
    engine::Log::Info(std::string(message) + " " + std::string(property) + ", " +
                      std::to_string(array.size()) + ": [" + items + "]");
}

void AmplitudeS::ResetForTests()
{
    // The routine works on the members replaced next, so it has to stop first.
    UpdateServerCo.Stop();
    *this = AmplitudeS();
}

} // namespace pelluvia
