#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Signal.h"

namespace pelluvia
{

// Subscribes the developer tools to the lower layers' events, for as long as `owner` lives (at
// start-up the root object): the task screens tell the automatic test which task runs, when
// its hand script starts, when real input interrupted it and when it ended; a language switch
// during an automatic test tells the test; the console's slider follows the usable screen
// height. Call once per owner, after the lower layers' wiring.
class DevtoolsWiring final
{
public:
    DevtoolsWiring() = delete;

    static void Connect(const engine::Instance& owner);
    // The shell's developer hooks (Main's keys and finger holds; the shell passes its
    // signals, which live above this layer): the log console opens, the automatic test
    // switches. Nothing is subscribed in a release build.
    static void ConnectShellHooks(const engine::Instance& owner, engine::Signal<>& logConsoleRequested,
                                  engine::Signal<bool>& autoTestSwitchRequested);
};

} // namespace pelluvia
