#pragma once

namespace pelluvia
{

// Stand-in: holds the score panels' top-bar switch, set by the navigation choice, for later work.
class ScorePanel final
{
public:
    ScorePanel() = delete;

    static inline bool isTopBar = false;
};

} // namespace pelluvia
