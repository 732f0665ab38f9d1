#pragma once

#include "app/PelluviaBehaviour.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

// The small waiting timer shown while something is awaited: its factory; the look is the
// template's.
class SimpleTimer final : public PelluviaBehaviour
{
public:
    // An instance of the template "Prefabs/Common/prefSimpleTimer" under the parent (a new
    // object of that name with the timer when the template is not registered); null without
    // a world.
    static engine::Object* CreateInstance(engine::Object* parentTrf);
};

} // namespace pelluvia
