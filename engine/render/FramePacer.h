#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine
{

// How long the main loop waits after a frame before stepping the next one. At the full rate
// while the user acts or the screen moves; slower once the screen has been still, or has only
// redrawn small parts (a pulsing button, a twinkle), for a while since the last input, so that
// a screen waiting for a child costs little of the processor. The loop waits for window events
// during a slowed wait (RenderBackend::WaitForEvents), so input ends it at once, and the first
// frame that draws more than a small part, or takes input, brings back the full rate.
// Deterministic: the caller gives the time. Holds no resources.
class FramePacer
{
public:
    struct Rates
    {
        double full = 60.0; // frames a second while anything moves
        // While only small parts of the screen were redrawn. Below the still rate: on Mesa's
        // software renderer a drawn frame costs about three milliseconds of the processor
        // however small its part (the renderer's threads are woken for it), a frame that draws
        // nothing well under one.
        double decoration = 8.0;
        double still = 10.0; // while nothing was redrawn at all
        // Seconds without input or a larger redraw before slowing down.
        double quietSeconds = 1.0;
        // The largest share of the screen's pixels a frame changes that counts as small: the
        // parts it redraws, each counted once (FrameStats::changedPixels). A pointing hand (a
        // fifth of the screen's shorter side) that glides or turns between two slowed frames
        // covers up to about a tenth, where it was and where it is.
        double smallShare = 0.1;
        // A frame whose step took longer than this share of a full-rate frame did work (a
        // screen being built, a load's steps), which keeps the full rate, unless it drew only
        // small parts. A whole frame: a small redraw on a loaded software renderer takes a few
        // milliseconds.
        double workShare = 1.0;
    };

    FramePacer() = default;
    explicit FramePacer(const Rates& chosen) : rates(chosen) {}

    // Takes the frame just stepped: what the renderer did (`stats`), the screen's size in
    // pixels, the input's event count (Input::EventCount), the time in seconds the frame
    // started at (any origin, never going back) and the seconds its step took. Returns the
    // seconds the next frame starts after this one started.
    double FrameSeconds(const Renderer::FrameStats& stats, long long screenPixels, std::uint64_t inputEvents,
                        double now, double stepSeconds = 0.0);
    // True when the last FrameSeconds was slowed: the wait should end on a window event.
    bool Slowed() const { return slowed; }

private:
    Rates rates;
    double lastBusy = 0.0;
    bool started = false;
    std::uint64_t lastInputEvents = 0;
    double lastRedrawn = 0.0;
    bool slowed = false;
};

} // namespace engine
