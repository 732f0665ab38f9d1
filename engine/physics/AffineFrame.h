#pragma once

#include "engine/core/Math.h"

#include <glm/glm.hpp>

namespace engine
{

// The placement of a box or sphere collider: the affine image of the unit cube [-1, 1]^3
// (or the unit ball) under the object's transform, as a world centre plus three world axes
// (the images of the local half-extents). Kept in double precision, since flat shapes meet
// camera rays at very unequal scales.
//
// A frame flat along one axis (a box of depth 0, an object scaled to 0 on z) gets a
// hair-thin thickness along its normal, so rays still hit it. A frame flat along two or
// more axes is a line or a point: not invertible, never hit.
class AffineFrame final
{
public:
    AffineFrame(const Mat4& localToWorld, Vec3 localCentre, Vec3 halfExtents);

    Vec3 Centre() const { return Vec3(centre); }
    // Half-sizes of the world-aligned boxes around the frame's cube and around its ball.
    Vec3 CubeExtents() const;
    Vec3 BallExtents() const;

    bool Invertible() const { return invertible; }
    // The axis that was thickened (the true shape lies at frame coordinate 0 on it), or -1.
    int FlatAxis() const { return flatAxis; }
    // Frame coordinates (only when Invertible). Directions are not renormalised, so a ray
    // parameter means the same distance in both spaces.
    glm::dvec3 PointToFrame(Vec3 world) const;
    glm::dvec3 DirectionToFrame(Vec3 world) const;
    // Unit world normal of a surface whose normal in frame space is `frameNormal`.
    Vec3 NormalToWorld(glm::dvec3 frameNormal) const;

private:
    glm::dvec3 centre{0.0};
    glm::dmat3 axes{0.0}; // columns: world images of the local half-extents, unthickened
    glm::dmat3 inverse{1.0};
    bool invertible = false;
    int flatAxis = -1;
};

} // namespace engine
