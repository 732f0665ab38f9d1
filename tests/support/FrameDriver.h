#pragma once

#include "engine/core/Clock.h"
#include "engine/core/World.h"

#include <chrono>
#include <functional>

namespace test
{

// A world on a fake clock, stepped frame by frame.
class FrameDriver
{
public:
    FrameDriver() : world(clock) {}

    // Advances the clock by `seconds`, then runs one frame.
    void Step(double seconds = 1.0 / 60.0)
    {
        clock.Advance(seconds);
        world.Step();
    }
    void Steps(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            Step(seconds);
    }

    // Steps frames of `fakeSeconds` until `done`, sleeping `realPause` of real time after each
    // so worker threads and loopback servers, which run in real time, can progress. False once
    // `realLimit` of real time has passed without `done`.
    bool StepUntil(const std::function<bool()>& done, double fakeSeconds, std::chrono::microseconds realPause,
                   std::chrono::duration<double> realLimit);

    engine::FakeClock clock;
    engine::World world;
};

} // namespace test
