#pragma once

#include "engine/core/Clock.h"

#include <cstdint>

namespace engine
{

// Frame timing, updated by the world at the start of every frame. All values in seconds.
// Scaled values stop when timeScale is 0 (the global pause); unscaled ones do not.
class Time final
{
public:
    explicit Time(const Clock& source) : clock(&source) {}

    float deltaTime = 0.0f;         // scaled delta of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f; // real delta of this frame, capped at maximumDeltaTime
    float smoothDeltaTime = 0.0f;   // exponentially smoothed unscaled delta
    double time = 0.0;              // scaled seconds since the first frame
    double unscaledTime = 0.0;      // real seconds since the first frame
    double fixedTime = 0.0;         // scaled time of the last fixed step
    float fixedDeltaTime = 0.02f;   // length of a fixed step
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f; // >= 0
    int targetFrameRate = 60;
    std::int64_t frameCount = 0; // frames started so far; the first frame is 1
    bool inFixedStep = false;

    // Live reading of the clock, not frozen per frame.
    double RealtimeSinceStartup() const { return clock->RealSeconds(); }
    std::int64_t UtcMilliseconds() const { return clock->UtcMilliseconds(); }
    std::int64_t LocalMilliseconds() const
    {
        return clock->UtcMilliseconds() + static_cast<std::int64_t>(clock->LocalOffsetMinutes()) * 60000;
    }
    const Clock& GetClock() const { return *clock; }

private:
    const Clock* clock;
};

} // namespace engine
