#pragma once

namespace pelluvia
{

// The task-transition screen. Only the style switch the navigation choice sets is here; the screen comes with
// the lesson-player work.
class TransitionScreen final
{
public:
    TransitionScreen() = delete;

    static inline bool isNewStyle = false;
};

} // namespace pelluvia
