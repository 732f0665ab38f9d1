#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace engine
{

// Collects what the engine logs while it lives, with stderr muted, so tests can assert that a
// failure was reported.
class LogCapture final
{
public:
    LogCapture()
    {
        Log::SetEchoToStderr(false);
        id = Log::AddListener(
            [this](std::string_view message, LogLevel level, std::string_view) {
                entries.push_back({level, std::string(message)});
            });
    }
    ~LogCapture()
    {
        Log::RemoveListener(id);
        Log::SetEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const
    {
        int count = 0;
        for (const Entry& entry : entries)
            count += entry.level == level ? 1 : 0;
        return count;
    }

private:
    struct Entry
    {
        LogLevel level;
        std::string message;
    };
    int id = 0;
    std::vector<Entry> entries;
};

} // namespace engine
