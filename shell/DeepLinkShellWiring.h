#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Answers, from the app shell and for as long as `owner` lives (at start-up the root object),
// what the deep-link handler and the developer settings screen ask of the root component: the
// start-up's progress, whether a wizard screen is open to ask for the age and whether a catalogue
// refresh runs, catalogue refreshes that call back when they end, the clean-up of the screen
// before a language switch and the wipe of downloaded content before a server switch. Without a
// Main instance a deep link's refresh calls back at once with false, a question keeps the asker's
// values and a request does nothing. Call once per owner.
class DeepLinkShellWiring final
{
public:
    DeepLinkShellWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
