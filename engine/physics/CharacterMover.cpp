/*
 * Casts one ray from the object's position for each part of a move and shortens that part to fit.
 * Move goes sideways first and casts the vertical ray from the position already reached, so the
 * order decides what the character lands on.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float CharacterMover::Allowed(Vec3 direction, float distance, float extent) const
{
    const Physics* physics = GetWorld().GetSystem<Physics>();
    if (!physics) return distance;
    const Object& self = GetObject();
    for (const RaycastHit& hit :
         physics->RaycastAll({self.Position(), direction}, extent + distance + skinWidth, layerMask))
    {
        // Its own colliders (the one a tap finds, for instance) and triggers never block.
        if (hit.object == &self || hit.collider->isTrigger) continue;
        // The first blocking hit decides, which relies on hits arriving nearest first. With extent
        // 1, skinWidth 0.01 and distance 0.5, a hit at 1.2 allows 0.19; one closer than 1.01
        // clamps to 0 rather than pushing the character back.
        return std::clamp(hit.distance - extent - skinWidth, 0.0f, distance);
    }
    return distance;
}

std::uint8_t CharacterMover::Move(Vec3 motion)
{
    // Cleared on each call, so a move without a downward part leaves IsGrounded false.
    collisionFlags = None;
    Object& self = GetObject();
    const Vec3 sideways{motion.x, 0.0f, motion.z};
    const float sideDistance = glm::length(sideways);
    if (sideDistance > 0.0f)
    {
        const Vec3 direction = sideways / sideDistance;
        const float allowed = Allowed(direction, sideDistance, radius);
        if (allowed < sideDistance) collisionFlags |= Sides;
        self.SetPosition(self.Position() + direction * allowed);
    }
    const float upDistance = std::abs(motion.y);
    if (upDistance > 0.0f)
    {
        const Vec3 direction{0.0f, motion.y > 0.0f ? 1.0f : -1.0f, 0.0f};
        const float allowed = Allowed(direction, upDistance, halfHeight);
        if (allowed < upDistance) collisionFlags |= motion.y > 0.0f ? Above : Below;
        self.SetPosition(self.Position() + direction * allowed);
    }
    return collisionFlags;
}

std::uint8_t CharacterMover::SimpleMove(Vec3 velocity)
{
    return Move(velocity * GetWorld().GetTime().deltaTime);
}

} // namespace engine
