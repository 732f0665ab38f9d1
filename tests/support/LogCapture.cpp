#include "tests/support/LogCapture.h"

#include <algorithm>

namespace engine
{

LogCapture::LogCapture()
{
    Log::SetEchoToStderr(false);
    listenerId = Log::AddListener(
        [this](std::string_view message, LogLevel level, std::string_view)
        {
            entries.push_back({level, std::string(message)});
            if (level != LogLevel::Log) problems.emplace_back(message);
        });
}

LogCapture::~LogCapture()
{
    Log::RemoveListener(listenerId);
    Log::SetEchoToStderr(true);
}

bool LogCapture::Mentions(std::string_view text) const
{
    return std::any_of(problems.begin(), problems.end(),
                       [text](const std::string& problem)
                       { return problem.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [level](const Entry& entry) { return entry.level == level; }));
}

void LogCapture::Clear()
{
    entries.clear();
    problems.clear();
}

} // namespace engine
