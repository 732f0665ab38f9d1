#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Subscribes the home screen to the lower layers' events, for as long as `owner` lives (at
// start-up the root object): a change of the navigation style rebuilds a shown home screen in
// the new style, and a failed download's "check the network" message is shown while the home
// screen exists (or when forced); the suggestion to clear downloaded lessons opens the clearing
// panel on yes; the lesson icons show the download jobs of their lessons, and a
// job's low-disk warning is shown as a dialog; a change of font rebuilds an existing home
// screen. Call once per owner.
class HomeWiring final
{
public:
    HomeWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
