#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Collects what the engine logs while it lives, with stderr muted, so tests can assert that a
// failure was reported. Lines may arrive from worker threads; every query returns a snapshot.
// Nested captures each see every line; stderr is restored when the last one ends.
class LogCapture final
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Warnings, errors and exceptions, in order.
    std::vector<std::string> Problems() const;
    // Whether a problem (not an info line) contains the text.
    bool Mentions(std::string_view text) const;
    // Lines of the level that contain the text (every line of the level for an empty text).
    int Count(LogLevel level, std::string_view containing = {}) const;
    // The lines of any level that contain the text, in order.
    std::vector<std::string> Containing(std::string_view text) const;
    void Clear();

private:
    struct Line
    {
        LogLevel level;
        std::string text;
    };

    mutable std::mutex mutex;
    std::vector<Line> lines;
    int listenerId = 0;
};

} // namespace engine
