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

    // The bar behind a title whose lesson gives it no colour: the light of the tasks' title bars.
    static constexpr engine::Color titleBarColor{1.0f, 1.0f, 1.0f, 0.85f};

    // A title the lesson gives no colour of its own (`areaColor` all zero) would stand loose on
    // the game's backdrop: it gets the light bar "titleBar", the window's width and the area's
    // height, just behind it in `titleArea`, which owns it. nullptr when the lesson colours the
    // title or no bar could be made.
    static engine::Object* TitleBar(engine::Object& titleArea, const engine::Color& areaColor);
};

} // namespace pelluvia
