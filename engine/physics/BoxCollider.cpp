#include "engine/physics/BoxCollider.h"

#include "engine/core/Object.h"
#include "engine/physics/AffineFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

Vec2 BoxCollider::SizeXY(const Object* object)
{
    const auto* box = object ? object->GetComponent<BoxCollider>() : nullptr;
    return box ? Vec2(box->size.x, box->size.y) : Vec2(0.0f);
}

engine::Bounds BoxCollider::Bounds() const
{
    const AffineFrame frame(GetObject().LocalToWorldMatrix(), center, size * 0.5f);
    return {frame.Centre(), frame.CubeExtents() * 2.0f};
}

std::optional<RaycastHit> BoxCollider::RaycastShape(const Ray& ray, float maxDistance) const
{
    const AffineFrame frame(GetObject().LocalToWorldMatrix(), center, size * 0.5f);
    if (!frame.Invertible()) return std::nullopt;
    const glm::dvec3 origin = frame.PointToFrame(ray.origin);
    const glm::dvec3 direction = frame.DirectionToFrame(ray.direction);

    // Slabs of the unit cube; the last slab entered gives the face.
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    int face = -1;
    for (int k = 0; k < 3; ++k)
    {
        if (direction[k] == 0.0)
        {
            if (std::abs(origin[k]) > 1.0) return std::nullopt;
            continue;
        }
        double near = (-1.0 - origin[k]) / direction[k];
        double far = (1.0 - origin[k]) / direction[k];
        if (near > far) std::swap(near, far);
        if (near > enter)
        {
            enter = near;
            face = k;
        }
        exit = std::min(exit, far);
        if (enter > exit) return std::nullopt;
    }
    if (face < 0 || enter < 0.0) return std::nullopt;
    // Through the face of a flat box: report the crossing of the box's own plane, not of
    // its hair-thin stand-in, so it ties exactly with 2D shapes at that depth.
    if (face == frame.FlatAxis()) enter = std::min(-origin[face] / direction[face], exit);
    if (enter > maxDistance) return std::nullopt;

    glm::dvec3 faceNormal(0.0);
    faceNormal[face] = direction[face] > 0.0 ? -1.0 : 1.0;
    RaycastHit hit;
    hit.distance = static_cast<float>(enter);
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = frame.NormalToWorld(faceNormal);
    return hit;
}

} // namespace engine
