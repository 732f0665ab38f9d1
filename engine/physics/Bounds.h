#pragma once

#include "engine/core/Math.h"

namespace engine
{

// An axis-aligned box in world units: its centre and full size (each size component >= 0).
// A size of 0 on an axis is a flat box, still a valid one.
struct Bounds final
{
    Vec3 center{0.0f};
    Vec3 size{0.0f};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }

    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }

    // Faces included.
    bool Contains(Vec3 point) const;
    // The boxes share volume on every axis. On an axis where either box is flat, touching is
    // enough, so flat boxes at one depth can overlap; elsewhere boxes that only touch do not.
    bool Overlaps(const Bounds& other) const;
    // The same test on x and y only (2D colliders ignore depth).
    bool OverlapsXY(const Bounds& other) const;
};

} // namespace engine
