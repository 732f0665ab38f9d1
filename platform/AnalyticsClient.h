#pragma once

#include "engine/io/AppendFileWriter.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pelluvia
{

// The analytics service client. This desktop stand-in sends nothing anywhere: it keeps the
// newest `capacity` events and the last user properties in memory (read by tests and the
// developer tools) and appends each event and each user-property update as one JSON line to a
// file of this run under the data folder's "logs/analytics" (the newest `keepFiles` runs are
// kept). Lines pass the log redaction first, so registered secrets never reach the file.
// A file that cannot be written is logged once and the in-memory record goes on. Main thread
// only.
class AnalyticsClient final
{
public:
    // A property value: text, integer or float.
    using Value = std::variant<std::string, int, double>;
    // Properties in the order they were added.
    using Properties = std::vector<std::pair<std::string, Value>>;

    struct Event
    {
        std::string name;
        Properties properties;
    };

    static constexpr std::size_t capacity = 1000;
    static constexpr int keepFiles = 10;

    static AnalyticsClient& Instance();

    // Start-up's initialisation with the service key and endpoint (kept, never logged).
    void Initialize(std::string_view apiKey, std::string_view endpoint);
    bool IsInitialized() const { return initialized; }

    void LogEvent(std::string_view name, Properties properties);
    void SetUserProperties(Properties properties);

    const std::deque<Event>& Events() const { return events; }
    const Properties& UserProperties() const { return userProperties; }
    // The file of this run; empty until the first line is written.
    const std::filesystem::path& FilePath() const { return filePath; }
    // "logs/analytics" in the data folder.
    static std::filesystem::path Folder();

    // The JSON line of an event or a user-property update at UTC milliseconds `utc`.
    static std::string EventLine(std::int64_t utc, std::string_view name, const Properties& properties);
    static std::string UserPropertiesLine(std::int64_t utc, const Properties& properties);

    void ResetForTests();

private:
    AnalyticsClient() = default;
    void Append(const std::string& line);

    std::deque<Event> events;
    Properties userProperties;
    std::string apiKey;
    std::string endpoint;
    bool initialized = false;
    engine::AppendFileWriter writer;
    std::filesystem::path filePath;
    bool fileFailed = false;
};

} // namespace pelluvia
