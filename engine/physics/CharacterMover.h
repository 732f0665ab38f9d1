#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>

namespace engine
{

// Moves its object like a walking character: a move is blocked by the 3D colliders it would
// run into (Physics rays, triggers and colliders of its own object ignored), so the character
// stands on the ground and stops at walls instead of passing through them. The character is
// an upright box around its object's position: `radius` to the sides, `halfHeight` up and
// down, in world units. A move goes sideways first (x and z), then up or down, each part as
// far as the nearest collider in its way allows, less `skinWidth`; a part that is blocked
// still lets the other one through, so a character walking on the ground keeps walking.
//
// Move takes a displacement in world units; SimpleMove a velocity in world units per second,
// moved for this frame's delta time (Time::deltaTime), so its distance does not depend on the
// frame rate. Main thread only.
class CharacterMover final : public Component
{
public:
    enum CollisionFlags : std::uint8_t
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    };

    float radius = 0.5f;
    float halfHeight = 1.0f;
    float skinWidth = 0.01f;
    // The layers whose colliders block the character.
    std::uint32_t layerMask = LayerMask::All;

    // Moves by `motion` (world units) as far as the colliders allow; returns what blocked it.
    std::uint8_t Move(Vec3 motion);
    // Move(velocity x this frame's delta time).
    std::uint8_t SimpleMove(Vec3 velocity);

    // The last move was blocked below: the character stands on something.
    bool IsGrounded() const { return (collisionFlags & Below) != 0; }
    std::uint8_t LastCollisionFlags() const { return collisionFlags; }

private:
    // How far the object may go along `direction` (unit length) up to `distance`, its shape
    // reaching `extent` from its position that way.
    float Allowed(Vec3 direction, float distance, float extent) const;

    std::uint8_t collisionFlags = None;
};

} // namespace engine
