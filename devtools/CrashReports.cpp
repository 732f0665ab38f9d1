/*
 * Gathers context in memory and writes it out as a report when an exception is recorded. The user
 * id carries over from one report to the next, while keys and log lines belong to a single report.
 */
#include "devtools/CrashReports.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <fstream>

namespace pelluvia
{

std::filesystem::path CrashReports::File()
{
    return engine::FileSystem::DataFolder() / "crash-reports.jsonl";
}

void CrashReports::SetUserId(std::string_view id)
{
    pending.userId = id;
}

void CrashReports::SetCustomKey(std::string_view key, std::string_view value)
{
    pending.keys.insert_or_assign(std::string(key), std::string(value));
}

void CrashReports::Log(std::string_view line)
{
    // At the limit of 400 the oldest line makes room, so the 401st call drops the first line.
    if (pending.lines.size() == maxLines) pending.lines.erase(pending.lines.begin());
    pending.lines.emplace_back(line);
}

void CrashReports::RecordException(std::string_view message, std::string_view stackTrace)
{
    engine::Json report = engine::Json::object();
    report["userId"] = pending.userId;
    report["keys"] = engine::Json::object();
    for (const auto& [key, value] : pending.keys)
        report["keys"][key] = value;
    report["log"] = pending.lines;
    report["message"] = std::string(message);
    report["stackTrace"] = std::string(stackTrace);
    // Cleared before the write, so a failed write loses this context instead of carrying it into
    // the next report.
    pending.keys.clear();
    pending.lines.clear();
    const std::filesystem::path file = File();
    engine::FileSystem::CreateFolders(file.parent_path());
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << engine::JsonUtil::Dump(report) << '\n';
}

void CrashReports::ResetForTests()
{
    pending = Pending();
}

} // namespace pelluvia
