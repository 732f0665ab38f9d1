#pragma once

#include "app/PelluviaController.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

// The small waiting timer shown while something is awaited. Only the factory is here; the
// timer's look comes with the task-framework work.
class SimpleTimer final : public PelluviaController
{
public:
    // An instance of the template "Prefabs/Common/prefSimpleTimer" under the parent (a new
    // object of that name with the timer when the template is not registered); null without
    // a world.
    static engine::Object* CreateInstance(engine::Object* parentTrf);
};

} // namespace pelluvia
