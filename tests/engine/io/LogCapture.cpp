/*
 * Listens to the log from construction to destruction and keeps the messages whose level is not
 * plain Log.
 */
#include "tests/engine/io/LogCapture.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine
{

LogCapture::LogCapture()
{
    Log::SetEchoToStderr(false);
    listenerId = Log::AddListener(
        [this](std::string_view message, LogLevel level, std::string_view)
        {
            if (level != LogLevel::Log) problems.emplace_back(message);
        });
}

LogCapture::~LogCapture()
{
    // The listener holds `this`, so it has to be removed before the object is gone.
    Log::RemoveListener(listenerId);
    Log::SetEchoToStderr(true);
}

bool LogCapture::Mentions(std::string_view text) const
{
    return std::any_of(problems.begin(), problems.end(),
                       [text](const std::string& problem)
                       { return problem.find(text) != std::string::npos; });
}

} // namespace engine
