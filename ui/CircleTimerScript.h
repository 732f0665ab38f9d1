#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// A circular progress display (a ring, or a sector): it keeps the drawing settings and the
// value shown; it draws nothing itself.
class CircleTimerScript final : public PelluviaBehaviour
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
