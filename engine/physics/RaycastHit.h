#pragma once

#include "engine/core/Math.h"

namespace engine
{

class Collider;
class Object;

// Where a ray met a 3D collider. The pointers are valid during the current frame only;
// keep a Handle to carry the collider or object further.
struct RaycastHit final
{
    Collider* collider = nullptr;
    Object* object = nullptr; // the collider's object
    Vec3 point{0.0f};         // world units
    Vec3 normal{0.0f};        // unit length, world space, facing back along the ray
    float distance = 0.0f;    // from the ray origin, world units
    // Mesh colliders: uv and uv2 interpolated at the hit; (0, 0) for boxes and spheres.
    Vec2 textureCoord{0.0f};
    Vec2 textureCoord2{0.0f};
};

} // namespace engine
