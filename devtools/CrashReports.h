#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The crash-report service of this desktop build: what a report carries (user id, custom
// keys, log lines, then a non-fatal exception with its message and stack text) is appended as
// one JSON object per line to <data>/crash-reports.jsonl when the exception is recorded, and
// the pending keys and lines are then cleared. The caller redacts what it hands over. Failures
// to write are dropped (a crash reporter cannot report them). Main thread only.
class CrashReports final
{
public:
    CrashReports() = delete;

    // The log lines kept for the next report, newest last; older ones are dropped.
    static constexpr std::size_t maxLines = 400;

    static void SetUserId(std::string_view id);
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void Log(std::string_view line);
    static void RecordException(std::string_view message, std::string_view stackTrace);

    static std::filesystem::path File();
    static void ResetForTests();

private:
    struct Pending
    {
        std::string userId;
        std::map<std::string, std::string, std::less<>> keys;
        std::vector<std::string> lines;
    };
    static inline Pending pending;
};

} // namespace pelluvia
