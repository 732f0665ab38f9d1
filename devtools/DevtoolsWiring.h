#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Subscribes the developer tools to the lower layers' events, for as long as `owner` lives (at
// start-up the root object): a language switch during an automatic test tells the test, and
// the console's slider follows the usable screen height. Call once per owner, after the lower
// layers' wiring.
class DevtoolsWiring final
{
public:
    DevtoolsWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
