#pragma once

#include "engine/core/Math.h"

namespace engine
{

class Collider2D;
class Object;

// Where a query met a 2D collider. The pointers are valid during the current frame only.
struct RaycastHit2D final
{
    Collider2D* collider = nullptr;
    Object* object = nullptr; // the collider's object
    Vec2 point{0.0f};         // world x and y
    // Unit outward normal of the edge the ray crossed; zero when the query started inside.
    Vec2 normal{0.0f};
    float distance = 0.0f; // along the query, world units
};

} // namespace engine
