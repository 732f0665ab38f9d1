#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace test
{

// The world box of an object's box collider in the x-y plane, as (x left, y bottom, z width,
// w height) in world units, with the object's position and lossy scale applied; an object
// without a box collider gives an empty box at its position.
inline engine::Vec4 WorldBox(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    const engine::Vec3 scale = object.LossyScale();
    const engine::Vec3 at = object.Position() + (box ? box->center * scale : engine::Vec3(0.0f));
    const engine::Vec2 size =
        box ? engine::Vec2(box->size.x * scale.x, box->size.y * scale.y) : engine::Vec2(0.0f);
    return {at.x - size.x / 2.0f, at.y - size.y / 2.0f, size.x, size.y};
}

} // namespace test
