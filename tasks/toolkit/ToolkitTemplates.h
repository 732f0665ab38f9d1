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

    // "Cloud": a white cloud body 22u x 16u (15u plus the extra height on a tall screen), bumpy above and
    // below (its upper sliced sprite on the root, whose origin lies on the body's widest row, and its lower
    // mirrored one on the child `cloudBase`), a box collider over the whole body, an ItemAnim and a
    // CircleSprite, with the children "textBox" (lower part, 19u x 6u) and "imageBox" (upper part), each with
    // a box collider. "CloudPersp" (the 3D carousel) has no body sprite, a box of 22u x 14u centred on its
    // origin and the same children. u is the padding unit of the screen's shorter side.
    static engine::Object& Cloud(engine::World& world, std::string_view name);
    // Name of the flat cloud's lower body part, tinted with the body.
    static constexpr std::string_view cloudBase = "cloudBase";
    // "prefArea1": a white rounded answer cell 100 x 100 (sliced sprite anchored at its centre, box
    // collider).
    static engine::Object& AnswerCell(engine::World& world);
    // "prefLetter1": a wooden tile face "letterSprW" 8.4p square and under it, turned round y,
    // its back face "letterSprC".
    static engine::Object& RotatingLetter(engine::World& world);
};

} // namespace pelluvia
