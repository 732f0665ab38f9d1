/*
 * Keeps a fill amount that UpdateProgress sets from a percentage and that Update, when
 * timerIsUsed, lets shrink slowly between two reports. bStarted makes the first valid percentage
 * start the timer once; i, rate and timerEnable carry the self-running part from frame to frame.
 */
#include "ui/widgets/TimerScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <cmath>

namespace pelluvia
{

void TimerScript::UpdateProgress(float progress)
{
    // NaN fails both range comparisons, so it needs its own test.
    if (std::isnan(progress) || progress < 0.0f || progress > 100.0f)
    {
        TimerStop();
        return;
    }
    if (progress != currentProgress)
    {
        currentProgress = progress;
        if (!GetObject().ActiveSelf()) GetObject().SetActive(true);
        shown = true;
        fill = 1.0f - progress / 100.0f;
        if (progress >= 10.0f)
        {
            i = 0.0f;
            timerEnable = true;
        }
    }
    if (!bStarted && timerIsUsed) TimerStart();
}

void TimerScript::TimerStart()
{
    bStarted = true;
    rate = 1.0f / timeToComplete;
    fill = 1.0f;
    i = 0.0f;
    timerEnable = true;
}

void TimerScript::TimerStop()
{
    timerEnable = false;
    rate = 1.0f / timeToComplete;
    fill = 0.0f;
    shown = false;
}

void TimerScript::Update()
{
    if (!(i < 1.0f && timerEnable && timerIsUsed)) return;
    const float dt = GetWorld().GetTime().deltaTime;
    i += dt * rate;
    // The decrease slows down: with timeToComplete 50 the rate starts at 0.02 and loses 0.001 a
    // frame once i is past 0.01, until it is about 0.002.
    if (rate > 0.002f && i > 0.01f) rate -= 0.001f;
    if (fill > 0.05f) fill -= dt * rate;
}

} // namespace pelluvia
