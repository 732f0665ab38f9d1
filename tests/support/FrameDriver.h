#pragma once

#include "engine/core/Clock.h"
#include "engine/core/World.h"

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

    engine::FakeClock clock;
    engine::World world;
};

} // namespace test
