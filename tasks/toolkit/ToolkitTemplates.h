#pragma once

#include <string_view>

namespace engine
{
class Object;
class World;
} // namespace engine

namespace pelluvia
{

// The common task templates of the toolkit, built in code as root objects that the caller
// copies and then destroys. Sizes are scene units in padding units p; main thread only.
class ToolkitTemplates final
{
public:
    ToolkitTemplates() = delete;

    // "Cloud" (or "CloudPersp" for the 3D carousel, without the body's sprite): a white rounded
    // body 22u x 14u (sliced sprite, box collider), an ItemAnim and a CircleSprite, with the
    // children "textBox" (lower
    // part, 19u x 5u) and "imageBox" (upper part, 14u x 8u), each with a box collider; u is the
    // padding unit of the screen's shorter side (p on a landscape screen).
    static engine::Object& Cloud(engine::World& world, std::string_view name);
    // "prefArea1": a white rounded answer cell 100 x 100 (sliced sprite anchored at its centre, box
    // collider).
    static engine::Object& AnswerCell(engine::World& world);
    // "prefLetter1": a wooden tile face "letterSprW" 8.4p square and under it, turned round y,
    // its back face "letterSprC".
    static engine::Object& RotatingLetter(engine::World& world);
};

} // namespace pelluvia
