#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"

namespace pelluvia
{

class DraggablePanel;

// Stand-in: holds the developer panel's state (its slide-in panel) for later work.
// One at a time; while its panel is shown it logs the key phrases a voice-over did not find.
class DevPanel final : public PelluviaBehaviour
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
