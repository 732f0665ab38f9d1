/*
 * Tests a box against a point or another box one axis at a time, from the corners that Min and Max
 * derive.
 */
#include "engine/physics/Bounds.h"

namespace engine
{

namespace
{
// Strict when both spans have length, so [0, 1] and [1, 2] do not overlap; inclusive when either
// is a single value, so [1, 1] and [0, 1] do.
bool OverlapOnAxis(float aMin, float aMax, float bMin, float bMax)
{
    if (aMax > aMin && bMax > bMin) return aMin < bMax && bMin < aMax;
    return aMin <= bMax && bMin <= aMax;
}
} // namespace

bool Bounds::Contains(Vec3 point) const
{
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Overlaps(const Bounds& other) const
{
    return OverlapsXY(other) && OverlapOnAxis(Min().z, Max().z, other.Min().z, other.Max().z);
}

bool Bounds::OverlapsXY(const Bounds& other) const
{
    const Vec3 aMin = Min();
    const Vec3 aMax = Max();
    const Vec3 bMin = other.Min();
    const Vec3 bMax = other.Max();
    return OverlapOnAxis(aMin.x, aMax.x, bMin.x, bMax.x) && OverlapOnAxis(aMin.y, aMax.y, bMin.y, bMax.y);
}

} // namespace engine
