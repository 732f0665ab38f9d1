#pragma once

namespace pelluvia
{

// The score panels' shared switches. Only the top-bar mode the navigation choice sets is here; the panels
// come with the task-framework work.
class ScorePanel final
{
public:
    ScorePanel() = delete;

    static inline bool isTopBar = false;
};

} // namespace pelluvia
