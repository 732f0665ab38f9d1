#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Keeps the screen from dimming while the child interacts or content plays by itself, and
// hands the decision back to the system 15 s of real time after the last wake request. The
// screen's setting (engine::Screen::neverSleep) is written only when it changes state.
// The component lives on the root object; its check runs in LateUpdate, after the frame's
// other per-frame work. Static state, main thread only.
class NeverSleep final : public engine::Component
{
public:
    // Seconds of real time.
    static constexpr double releaseAfterSeconds = 15.0;

    // A wake request (a real press, a playing story, an advancing slideshow).
    static void SetNeverSleep();

    void LateUpdate() override;

    // A wake request arrived during the current frame.
    static bool isNeverSleep() { return state.neverSleepThisFrame; }
    // Real time of the last wake request while held awake; -1 while the system decides.
    static double timeoutSleep() { return state.lastRequest; }
    static void ResetForTests();

private:
    static void SetScreenNeverSleep(bool value);

    struct State
    {
        bool neverSleepThisFrame = false;
        double lastRequest = -1.0;
    };
    static State state;
};

} // namespace pelluvia
