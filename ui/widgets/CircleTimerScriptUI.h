#pragma once

#include "ui/widgets/CircleTimerScript.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The circular timer for objects on the UI canvas: the same countdown, pause, text and periscope
// rules and ring pattern as CircleTimerScript, with its own end event per timer. The ring texture
// is shown by a picture on the timer's own object (no quad, so showing or hiding the ring acts
// only on a ring object set up by a template); the time text is the first text object among its
// children (none is created); there is no background sprite and no lazy texture.
class CircleTimerScriptUI final : public CircleTimerScript
{
public:
    CircleTimerScriptUI();

    // No colour and no inner shift; outside periscope mode a new texture every time.
    void SetShowMode(bool _isShowAsPeriscop, bool _isShowText, float parentScale = 1.0f,
                     float _radiusMaxShift = 16.0f);
    // Text form only: green, or an empty text when the text is off.
    void SetStartTime(std::string_view timeStart, float RedThreshold);
    // 0..100 in "9a2b22", step 3.6, inner radius 35 inside the edge; every change clears the ring
    // first, and a value outside 0..100 clears it and draws 0.
    void UpdateProgress(float progress);
    // No ping-pong handling when starting; at 0 seconds an endless pulse of the parent button only
    // when isTaskDone; at the end a non-empty nameSpriteOnEnd becomes the parent button's sprite.
    CircleTimerScriptUI* SetCircleTimer(int timeSec, bool isTaskDone = false,
                                        std::string_view nameSpriteOnEnd = "");

    void Init() override;
    void CreateCircleTimer(float parentScale) override;
    void OnEnable() override;

protected:
    void OnEnded(ButtonS_UI* parentButton) override;

private:
    float progressShown = -1.0f;
    std::string nameSpriteOnEnd;
};

} // namespace pelluvia
