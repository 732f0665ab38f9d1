#pragma once

namespace pelluvia
{

// Stand-in: holds the task-transition screen's style switch, set by the navigation choice, for later work.
class TransitionScreen final
{
public:
    TransitionScreen() = delete;

    static inline bool isNewStyle = false;
};

} // namespace pelluvia
