#pragma once

namespace pelluvia
{

class TaskScript;

// The diamonds a completed share earns a task screen: "score_to_share_coloring" of the server's
// features added to the task's diamonds, flown as "+N" from the screen, with the success sound
// and the diamonds panel (when shown) brought up to date.
class ShareReward final
{
public:
    ShareReward() = delete;
    static void Give(TaskScript& screen);
};

} // namespace pelluvia
