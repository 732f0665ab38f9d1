/*
 * Prints each message to stderr and then calls the listeners in the order they were added. One
 * mutex covers the whole pass as well as the listener list and the echo switch, so a listener must
 * not add or remove listeners from inside its call.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
};

LogState& StateOfLog()
{
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Log:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "info";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message, std::string_view stack)
{
    auto& state = StateOfLog();
    std::lock_guard lock(state.mutex);
    // A string_view need not end in a zero byte, so its length goes along with the pointer.
    if (state.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    for (auto& [id, listener] : state.listeners)
        listener(message, level, stack);
}

int Log::AddListener(Listener listener)
{
    auto& state = StateOfLog();
    std::lock_guard lock(state.mutex);
    state.listeners.emplace_back(state.nextId, std::move(listener));
    // Ids count up from 1, so 0 is never handed out.
    return state.nextId++;
}

void Log::RemoveListener(int id)
{
    auto& state = StateOfLog();
    std::lock_guard lock(state.mutex);
    // An unknown id matches nothing and leaves the list as it was.
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEchoToStderr(bool echo)
{
    auto& state = StateOfLog();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

} // namespace engine
