#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// Stand-in: holds the slide-in panels' shown state for later work.
// Base of the slide-in panels (hints, Bible text, done, navigation, the developer panel).
class DraggablePanel : public PelluviaBehaviour
{
public:
    // The panel is in its shown state.
    bool IsPanelShown() const { return isShown; }
    void SetPanelShown(bool value) { isShown = value; }

private:
    bool isShown = false;
};

} // namespace pelluvia
