#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// The timer display of a download object or task: it keeps the fill of the value it is given;
// it draws nothing itself.
class TimerScript final : public PelluviaBehaviour
{
public:
    // progress 0..100 sets the fill to 1 - progress / 100 and shows the display; a value
    // outside 0..100 stops it.
    void UpdateProgress(float progress)
    {
        shown = progress >= 0.0f && progress <= 100.0f;
        if (shown) fill = 1.0f - progress / 100.0f;
    }
    bool IsShown() const { return shown; }
    float Fill() const { return fill; }

private:
    bool shown = false;
    float fill = 1.0f;
};

} // namespace pelluvia
