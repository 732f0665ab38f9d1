/*
 * Records events and user properties twice: as JSON lines in a log file and as objects in memory.
 * LogEvent and SetUserProperties stamp the current time, build the line, pass it to Append and
 * then update the memory record. Append opens the run's file on the first line, so a run that logs
 * nothing creates none. A failed open affects only the file; the memory record is updated
 * regardless.
 */
#include "platform/AnalyticsClient.h"

#include "platform/LogRedactor.h"
#include "platform/TimeUtils.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

namespace pelluvia
{
namespace
{

engine::Json ToJson(const AnalyticsClient::Properties& properties)
{
    engine::Json object = engine::Json::object();
    // The visit hands over the value in its own type, so numbers stay JSON numbers instead of
    // becoming text. A repeated key keeps its last value.
    for (const auto& [key, value] : properties)
        std::visit([&, &name = key](const auto& v) { object[name] = v; }, value);
    return object;
}

} // namespace

AnalyticsClient& AnalyticsClient::Instance()
{
    static AnalyticsClient instance;
    return instance;
}

std::filesystem::path AnalyticsClient::Folder()
{
    return engine::FileSystem::DataFolder() / "logs" / "analytics";
}

void AnalyticsClient::Initialize(std::string_view key, std::string_view serviceEndpoint)
{
    apiKey = std::string(key);
    endpoint = std::string(serviceEndpoint);
    initialized = true;
}

std::string AnalyticsClient::EventLine(std::int64_t utc, std::string_view name, const Properties& properties)
{
    engine::Json line = engine::Json::object();
    line["utc"] = utc;
    line["event"] = std::string(name);
    line["properties"] = ToJson(properties);
    return engine::JsonUtil::Dump(line);
}

std::string AnalyticsClient::UserPropertiesLine(std::int64_t utc, const Properties& properties)
{
    engine::Json line = engine::Json::object();
    line["utc"] = utc;
    line["userProperties"] = ToJson(properties);
    return engine::JsonUtil::Dump(line);
}

void AnalyticsClient::LogEvent(std::string_view name, Properties properties)
{
    // The line has to be built before the properties are moved into the record below.
    Append(EventLine(TimeUtils::UtcMilliseconds(), name, properties));
    // Dropping the oldest event before adding one keeps the queue from ever exceeding capacity.
    if (events.size() == capacity) events.pop_front();
    events.push_back({std::string(name), std::move(properties)});
}

void AnalyticsClient::SetUserProperties(Properties properties)
{
    Append(UserPropertiesLine(TimeUtils::UtcMilliseconds(), properties));
    userProperties = std::move(properties);
}

void AnalyticsClient::Append(const std::string& line)
{
    // After one failed open no further attempt is made, which also keeps the warning from
    // repeating with every line.
    if (fileFailed) return;
    if (!writer.IsOpen())
    {
        const std::filesystem::path folder = Folder();
        if (const auto old = engine::FileSystem::ListFiles(folder, "*.jsonl");
            old && old->size() >= keepFiles)
            for (std::size_t i = 0; i + keepFiles <= old->size(); ++i)
                engine::FileSystem::DeleteFile((*old)[i]);
        filePath = folder / (TimeUtils::FileStamp(TimeUtils::UtcMilliseconds()) + ".jsonl");
        if (!writer.Open(filePath))
        {
            fileFailed = true;
            engine::Log::Warning("Analytics events are kept in memory only: cannot write " +
                                 filePath.string());
            return;
        }
    }
    // Redaction sees the finished JSON text, so it covers names, keys and values alike.
    writer.Write(LogRedactor::Redact(line) + "\n");
    writer.Flush();
}

void AnalyticsClient::ResetForTests()
{
    events.clear();
    userProperties.clear();
    apiKey.clear();
    endpoint.clear();
    initialized = false;
    // Closing the writer makes the next Append open a file again, as at the start of a run.
    writer.Close();
    filePath.clear();
    fileFailed = false;
}

} // namespace pelluvia
