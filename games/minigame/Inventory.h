#pragma once

#include "engine/core/Handle.h"

namespace pelluvia::Korvel2d
{

class FriendsCharacterController;

// The HUD's inventory slot: the object carried in it, or none. At most one object is carried.
class Inventory final
{
public:
    Inventory() = delete;
    static inline engine::Handle<FriendsCharacterController> currentObjScrt;
};

} // namespace pelluvia::Korvel2d
