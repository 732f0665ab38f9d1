#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class DrawMenu;

// The harness of the older drawing menu: finds the scene object "DrawMenu", puts it at the bottom
// centre of the screen (world (0, -orthographic size of the main camera, -20)) and starts it.
// Placed on an object of a test scene; nothing in the app calls it.
class testDrawMenu final : public engine::Component
{
public:
    // False when there is no "DrawMenu" object with a DrawMenu.
    bool InitDrawMenu();

    engine::Handle<DrawMenu> sctDrawMenu;
    engine::Handle<engine::Object> tDrawMenu;
};

} // namespace pelluvia
