#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class DraggablePanel;

// The developer panel, one at a time. Only its existence and its slide-in panel are here; the
// panel's pages come with the developer-tools work.
class DevPanel final : public PelluviaController
{
public:
    static bool IsInstance() { return static_cast<bool>(instance); }
    // The panel, created on first use on an object "DevPanel" with its slide-in panel; null
    // when no world exists.
    static DevPanel* Instance();
    static void DestroyInstance();

    engine::Handle<DraggablePanel> panel;

private:
    static inline engine::Handle<DevPanel> instance;
};

} // namespace pelluvia
