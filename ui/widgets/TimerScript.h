#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// The fill indicator of a download or a playback preparation: a fill amount 0..1 (the object's
// image fill) that shrinks as the percentage given grows, optionally helped along by a slow
// self-running decrease that never takes the fill below 0.05 by itself. Percentages are 0..100.
class TimerScript final : public PelluviaBehaviour
{
public:
    // A value outside 0..100 (or not a number) stops the indicator and empties it. Otherwise a
    // new value activates the object and sets the fill to 1 - progress / 100; from 10 on it
    // restarts the self-running decrease from there.
    void UpdateProgress(float progress);
    void TimerStart();
    void TimerStop();

    bool IsShown() const { return shown; }
    float Fill() const { return fill; }
    float CurrentProgress() const { return currentProgress; }

    // Set in object templates: the indicator uses the self-running decrease.
    bool timerIsUsed = false;
    // Seconds for the first fill unit of the self-running decrease.
    float timeToComplete = 50.0f;

    void Update() override;

private:
    float rate = 0.0f;
    float i = 1.0f;
    bool timerEnable = false;
    float currentProgress = -1.0f;
    bool bStarted = false;
    float fill = 1.0f;
    bool shown = false;
};

} // namespace pelluvia
