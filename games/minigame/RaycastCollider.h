#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>

namespace pelluvia::Korvel2d
{

enum class RC_Direction
{
    UP = 0,
    DOWN = 1,
    LEFT = 2,
    RIGHT = 3,
};

// One probe of a character: a short ray from a point of its object against layers of the
// level. The ray starts at the object's world position plus `offset` turned by the object's
// local rotation and points along `direction`, turned the same way; `distance` is its length
// (world units) and the depth reference of the push-out. A probe without a hit gives an empty
// hit (no collider, zero normal, distance 0).
struct RaycastCollider
{
    engine::Handle<engine::Object> transform;
    engine::Vec3 offset{0.0f};
    float distance = 1.0f;
    RC_Direction direction = RC_Direction::DOWN;
    engine::Vec3 staticOffset{0.0f};

    // The direction as a vector in the object's local frame; zero for a value outside the enum.
    static engine::Vec3 DirectionVector(RC_Direction direction);

    bool IsColliding(std::uint32_t layerMask, float skinSize) const;
    engine::RaycastHit GetCollision(std::uint32_t layerMask) const;
    engine::RaycastHit GetCollision(std::uint32_t layerMask, float extraDistance) const;
};

} // namespace pelluvia::Korvel2d
