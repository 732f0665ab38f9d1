#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// A circular progress display (a ring, or a sector). Only the drawing settings and the value
// shown are kept here; the mesh comes with the task-framework work.
class CircleTimerScript final : public PelluviaController
{
public:
    // Ring insets are in the display's units; periscope and text are the alternative looks.
    void SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale, float _radiusMaxShift,
                     engine::Color color, float _radiusMinShift);
    // Progress 0..100 as a ring (or sector); a falling or out-of-range value clears it.
    void UpdateProgress(float progress, bool isSector);

    // Written as a negation so that a NaN progress, which UpdateProgress keeps, counts as shown.
    bool IsShown() const { return !(shownProgress < 0.0f); }
    float Progress() const { return shownProgress; }
    bool IsSector() const { return sector; }
    engine::Color RingColor() const { return color; }

private:
    bool isShowAsPeriscop = false;
    bool isShowText = true;
    float scale = 1.0f;
    float radiusMaxShift = 0.0f;
    float radiusMinShift = 0.0f;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool sector = false;
    // -1 while nothing is shown.
    float shownProgress = -1.0f;
};

} // namespace pelluvia
