#include "engine/physics/AffineFrame.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// An axis shorter than this fraction of the longest counts as flat.
constexpr double FlatRatio = 1e-9;
// The thickness a flat axis gets, as a fraction of the longest; far below what a hit
// point or distance could show.
constexpr double Thickness = 1e-6;
} // namespace

AffineFrame::AffineFrame(const Mat4& localToWorld, Vec3 localCentre, Vec3 halfExtents)
{
    const glm::dmat4 placement(localToWorld);
    centre = glm::dvec3(placement * glm::dvec4(glm::dvec3(localCentre), 1.0));
    const glm::dmat3 linear(placement);
    for (int k = 0; k < 3; ++k)
        axes[k] = linear[k] * std::abs(static_cast<double>(halfExtents[k]));

    const double lengths[3] = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
    const double longest = std::max({lengths[0], lengths[1], lengths[2]});
    if (!(longest > 0.0) || !std::isfinite(longest)) return;

    glm::dmat3 solid = axes;
    int flat = -1;
    for (int k = 0; k < 3; ++k)
    {
        if (lengths[k] > longest * FlatRatio) continue;
        if (flat >= 0) return; // a line or a point
        flat = k;
    }
    if (flat >= 0)
    {
        const glm::dvec3 normal = glm::cross(axes[(flat + 1) % 3], axes[(flat + 2) % 3]);
        const double area = glm::length(normal);
        if (area <= longest * longest * FlatRatio) return; // the other two axes are parallel
        solid[flat] = normal * (longest * Thickness / area);
    }
    const double det = glm::determinant(solid);
    if (std::abs(det) <= longest * longest * longest * Thickness * FlatRatio) return;
    inverse = glm::inverse(solid);
    invertible = true;
    flatAxis = flat;
}

Vec3 AffineFrame::CubeExtents() const
{
    glm::dvec3 e(0.0);
    for (int k = 0; k < 3; ++k)
        e += glm::abs(axes[k]);
    return Vec3(e);
}

Vec3 AffineFrame::BallExtents() const
{
    glm::dvec3 e(0.0);
    for (int k = 0; k < 3; ++k)
        e += axes[k] * axes[k];
    return Vec3(glm::sqrt(e));
}

glm::dvec3 AffineFrame::PointToFrame(Vec3 world) const
{
    return inverse * (glm::dvec3(world) - centre);
}

glm::dvec3 AffineFrame::DirectionToFrame(Vec3 world) const
{
    return inverse * glm::dvec3(world);
}

Vec3 AffineFrame::NormalToWorld(glm::dvec3 frameNormal) const
{
    return Vec3(glm::normalize(glm::transpose(inverse) * frameNormal));
}

} // namespace engine
