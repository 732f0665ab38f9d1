#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Connects every folder's subscriptions to the events of the layers below it, lowest layer
// first, for as long as `owner` lives (at start-up the root object). Call once per owner; a
// test that needs only some folders calls their own Connect instead.
class AppWiring final
{
public:
    AppWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
