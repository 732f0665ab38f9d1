#pragma once

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Collects what the engine logs while it lives, with stderr muted, so tests can assert that a
// failure was reported.
class LogCapture final
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Warnings, errors and exceptions, in order.
    const std::vector<std::string>& Problems() const { return problems; }
    bool Mentions(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct Entry
    {
        LogLevel level;
        std::string message;
    };

    int listenerId = 0;
    std::vector<Entry> entries;
    std::vector<std::string> problems;
};

} // namespace engine
