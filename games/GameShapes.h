#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The flat rounded shapes the arcade games draw their boards, pieces and markers with.
// Sizes and positions are local units of the parent. Main thread only.
class GameShapes final
{
public:
    GameShapes() = delete;

    // A rounded panel of one colour named `name` under parent at local `at`; radius is the
    // corner roundness of the toolkit's panels (0 square, 1 fully round ends). The parent owns
    // it; nullptr when no panel could be made.
    static engine::Object* Panel(engine::Object& parent, std::string name, engine::Vec3 at, engine::Vec2 size,
                                 const engine::Color& color, float radius = 1.0f);
};

} // namespace pelluvia
