#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// Base of the slide-in panels (hints, Bible text, done, navigation, the developer panel).
// Only the shown state is here; the slide animations come with the task-toolkit work.
class DraggablePanel : public PelluviaController
{
public:
    // The panel is in its shown state.
    bool IsPanelShown() const { return isShown; }
    void SetPanelShown(bool value) { isShown = value; }

private:
    bool isShown = false;
};

} // namespace pelluvia
