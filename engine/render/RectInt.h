#pragma once

#include <algorithm>

namespace engine
{

// Rectangle of whole pixels; (x, y) is the lower-left pixel. Empty when a side is 0 or less.
struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const RectInt&, const RectInt&) = default;

    bool Empty() const { return width <= 0 || height <= 0; }
    int XMax() const { return x + width; }
    int YMax() const { return y + height; }

    // The smallest rectangle holding both; an empty side is ignored.
    RectInt Union(const RectInt& o) const
    {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(XMax(), o.XMax()) - x0, std::max(YMax(), o.YMax()) - y0};
    }
    RectInt Intersect(const RectInt& o) const
    {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace engine
