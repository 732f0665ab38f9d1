#pragma once

namespace pelluvia
{

// The states of the lesson navigation bar.
enum class NaviMode
{
    None = 0,
    Task,
    Pause,
    DoneQ,
    Done,
    LResult,
    LInfo,
    Video,
    LInfo_NoTasks,
};

} // namespace pelluvia
