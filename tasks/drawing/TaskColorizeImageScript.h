#pragma once

namespace pelluvia
{

// The colouring task's screen. Only the done-bar switch the navigation choice sets is here; the task comes
// with the colouring work.
class TaskColorizeImageScript final
{
public:
    TaskColorizeImageScript() = delete;

    static inline bool isDoneBar = false;
};

} // namespace pelluvia
