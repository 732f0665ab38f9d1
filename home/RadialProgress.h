#pragma once

#include "app/PelluviaController.h"

namespace pelluvia
{

// The download ring of a lesson icon. Only the value the download job sets is kept here; the
// ring's drawing comes with the home screen work.
class RadialProgress final : public PelluviaController
{
public:
    // Shows percent (0..99) as the ring's fill; any other value stops the ring.
    void UpdateProgress(int percent)
    {
        shown = percent >= 0 && percent <= 99;
        if (shown) fillPercent = percent;
    }
    bool IsShown() const { return shown; }
    int FillPercent() const { return fillPercent; }

private:
    bool shown = false;
    int fillPercent = 0;
};

} // namespace pelluvia
