/*
 * Stores a timer's drawing settings and the last progress value it accepted.
 */
#include "ui/CircleTimerScript.h"

namespace pelluvia
{

void CircleTimerScript::SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale,
                                    float _radiusMaxShift, engine::Color ringColor, float _radiusMinShift)
{
    isShowAsPeriscop = _isShowAsPeriscop;
    isShowText = _isShowText;
    scale = parentScale;
    radiusMaxShift = _radiusMaxShift;
    radiusMinShift = _radiusMinShift;
    color = ringColor;
}

void CircleTimerScript::UpdateProgress(float progress, bool isSector)
{
    sector = isSector;
    // A falling value clears the display and is not stored: after 60, a 40 gives -1, and a second
    // 40 is then accepted because it lies above -1.
    if (progress < 0.0f || progress > 100.0f || progress < shownProgress)
    {
        shownProgress = -1.0f;
        return;
    }
    shownProgress = progress;
}

} // namespace pelluvia
