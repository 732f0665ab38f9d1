#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Subscribes the storage layer to the settings' events, for as long as `owner` lives (at
// start-up the root object; before every higher layer's wiring): Localization's stored copies
// are read, written and deleted in the data folder, and the flag images follow the installed
// languages (LocalizationFiles::InstallFlags). Call once per owner.
class StorageWiring final
{
public:
    StorageWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
