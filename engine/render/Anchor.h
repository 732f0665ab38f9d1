#pragma once

#include "engine/core/Math.h"

namespace engine
{

// Nine points of a rectangle, lower row first: value % 3 is the column (left, centre,
// right), value / 3 the row (lower, middle, upper).
enum class Anchor
{
    LowerLeft = 0,
    LowerCenter = 1,
    LowerRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    UpperLeft = 6,
    UpperCenter = 7,
    UpperRight = 8,
};

// The anchor point as a fraction of the size from the lower-left corner; (0.5, 0.5) for
// values outside 0..8.
inline Vec2 AnchorPivot(Anchor anchor)
{
    const int v = static_cast<int>(anchor);
    if (v < 0 || v > 8) return {0.5f, 0.5f};
    return {static_cast<float>(v % 3) * 0.5f, static_cast<float>(v / 3) * 0.5f};
}

} // namespace engine
