#pragma once

namespace pelluvia
{

// The letter boxes of the reveal-text task. Only the animation kinds that task content names
// are here so far; the boxes come with the word-grid tasks.
class HiddenBoxController
{
public:
    enum class AnimationType
    {
        Static = 0,
        Wave = 1,
        Random = 2,
        Snake = 3,
    };
};

} // namespace pelluvia
