#pragma once

#include "engine/core/Math.h"

#include <glm/common.hpp>

namespace engine
{

// Axis-aligned box grown point by point while drawing, in the units of whatever space it was
// measured in (physics keeps its own centre-and-size Bounds for collision tests). Empty until a point
// is added.
struct Aabb
{
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;

    static Aabb FromMinMax(Vec3 lo, Vec3 hi) { return {glm::min(lo, hi), glm::max(lo, hi), false}; }

    void Encapsulate(Vec3 p)
    {
        if (empty)
        {
            min = max = p;
            empty = false;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box of the eight corners under `m` (an empty box's corners are all at the origin).
    Aabb Transformed(const Mat4& m) const
    {
        Aabb out;
        for (int i = 0; i < 8; ++i)
            out.Encapsulate(
                Vec3(m * Vec4(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z, 1.0f)));
        return out;
    }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

} // namespace engine
