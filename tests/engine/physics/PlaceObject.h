#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <string>

namespace test
{

// Distances and coordinates of the physics tests agree to this many world units.
constexpr float physicsTolerance = 1e-4f;

// A new object `name` in `world` (under `parent` when given) at `position`, turned by `euler`
// degrees and scaled by `scale`.
inline engine::Object& Place(engine::World& world, const std::string& name, engine::Vec3 position,
                             engine::Vec3 euler = engine::Vec3(0.0f), engine::Vec3 scale = engine::Vec3(1.0f),
                             engine::Object* parent = nullptr)
{
    engine::Object& object = world.CreateObject(name, parent);
    object.SetLocalPosition(position);
    object.SetLocalEulerAngles(euler);
    object.SetLocalScale(scale);
    return object;
}

} // namespace test
