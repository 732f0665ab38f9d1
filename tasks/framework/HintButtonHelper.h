#pragma once

#include "app/ComponentS.h"

namespace pelluvia
{

// The per-button state of a hint button in the hints panel, on the button's icon object: what
// the button shows (price, cool-down) and its taps, which the panel polls once per frame.
class HintButtonHelper final : public ComponentS
{
public:
    bool isScoreSet = false;
    bool isTimerSet = false;
    bool isTimerRunning = false;

    // True once after a tap (real or simulated by the pointing hand).
    bool IsUpCheckOnce()
    {
        const bool tapped = tappedSinceCheck;
        tappedSinceCheck = false;
        return tapped;
    }

    void OnMouseUpAsButtonS() override { tappedSinceCheck = true; }

private:
    bool tappedSinceCheck = false;
};

} // namespace pelluvia
