#pragma once

namespace pelluvia
{

// The animation kinds of the reveal-text task's letter boxes, as task content names them.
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
