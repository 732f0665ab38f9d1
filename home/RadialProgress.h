#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The download ring of a lesson icon. Only whether the download job shows it is kept here;
// nothing is drawn.
class RadialProgress final : public PelluviaController
{
public:
    // Shows percent (0..99) as the ring's fill; any other value stops the ring.
    void UpdateProgress(int percent) { shown = percent >= 0 && percent <= 99; }
    bool IsShown() const { return shown; }

private:
    bool shown = false;
};

} // namespace pelluvia
