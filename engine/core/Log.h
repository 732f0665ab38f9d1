#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Log,
    Warning,
    Error,
    Exception,
};

// The engine's log: every message goes to stderr (unless muted) and to every listener.
// Listeners run synchronously on the calling thread; messages from worker threads are
// serialised by a mutex, so a listener must not log itself.
class Log final
{
public:
    using Listener = std::function<void(std::string_view message, LogLevel level, std::string_view stack)>;

    static void Write(LogLevel level, std::string_view message, std::string_view stack = {});
    static void Info(std::string_view message) { Write(LogLevel::Log, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Tests mute stderr output; listeners still receive every message.
    static void SetEchoToStderr(bool echo);
};

} // namespace engine
