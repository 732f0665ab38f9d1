#pragma once

namespace pelluvia
{

// The directions a drag or a scroll may take.
enum class DirectionMode
{
    None = 0,
    Horizontal,
    Vertical,
    Both,
};

} // namespace pelluvia
