#include "tests/support/LogCapture.h"

#include <algorithm>

namespace engine
{
namespace
{
// Live captures; stderr stays muted while any of them lives.
std::mutex liveMutex;
int liveCaptures = 0;

bool IsProblem(LogLevel level)
{
    return level != LogLevel::Log;
}
} // namespace

LogCapture::LogCapture()
{
    {
        const std::lock_guard lock(liveMutex);
        if (liveCaptures++ == 0) Log::SetEchoToStderr(false);
    }
    listenerId = Log::AddListener(
        [this](std::string_view message, LogLevel level, std::string_view)
        {
            const std::lock_guard lock(mutex);
            lines.push_back({level, std::string(message)});
        });
}

LogCapture::~LogCapture()
{
    // Waits for a listener call in progress on another thread.
    Log::RemoveListener(listenerId);
    const std::lock_guard lock(liveMutex);
    if (--liveCaptures == 0) Log::SetEchoToStderr(true);
}

std::vector<std::string> LogCapture::Problems() const
{
    const std::lock_guard lock(mutex);
    std::vector<std::string> problems;
    for (const Line& line : lines)
        if (IsProblem(line.level)) problems.push_back(line.text);
    return problems;
}

bool LogCapture::Mentions(std::string_view text) const
{
    const std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [text](const Line& line)
                       { return IsProblem(line.level) && line.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level, std::string_view containing) const
{
    const std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [level, containing](const Line& line) {
                                              return line.level == level &&
                                                     line.text.find(containing) != std::string::npos;
                                          }));
}

std::vector<std::string> LogCapture::Containing(std::string_view text) const
{
    const std::lock_guard lock(mutex);
    std::vector<std::string> found;
    for (const Line& line : lines)
        if (line.text.find(text) != std::string::npos) found.push_back(line.text);
    return found;
}

void LogCapture::Clear()
{
    const std::lock_guard lock(mutex);
    lines.clear();
}

} // namespace engine
