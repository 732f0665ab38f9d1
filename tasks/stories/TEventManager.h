#pragma once

#include <string_view>

namespace pelluvia
{

class Task;

// Runs a task's event handlers ("task_started", "task_before_leave", "task_finished").
class TEventManager final
{
public:
    TEventManager() = delete;

    // Runs the handlers stored under eventName, in order. A handler without an object logs a
    // warning, a spine object an info line; an audio object's clip is requested from the file
    // store and, when it arrives, logged and played on the shared sound-effect player at
    // volume 0.8, looping when the handler's parameters are "looped". Nothing happens for an
    // event without handlers.
    static void InvokeEvent(Task& task, std::string_view eventName);
};

} // namespace pelluvia
