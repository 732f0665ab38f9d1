#pragma once

namespace pelluvia
{

// Stand-in: holds the colouring screen's done-bar switch, set by the navigation choice, for later work.
class TaskColorizeImageScript final
{
public:
    TaskColorizeImageScript() = delete;

    static inline bool isDoneBar = false;
};

} // namespace pelluvia
