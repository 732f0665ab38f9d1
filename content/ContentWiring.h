#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Subscribes the catalogue and lesson data to the settings' events, for as long as `owner`
// lives (at start-up the root object): a language switch drops the encouragement sounds of the
// old language, clearing the downloaded-assets information forgets the downloaded lessons, the
// lessons unpacked from the build count as downloaded, the clearing rules get the old and the
// downloaded lessons, and the plain downloads' start rule counts the lesson download jobs.
// Call once per owner, before the higher layers' wiring.
class ContentWiring final
{
public:
    ContentWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
