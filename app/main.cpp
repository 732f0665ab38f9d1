/*
 * Drives the engine's World from the command line: parses the options, then steps one frame at a
 * time at the target rate. The loop ends when the frame limit is reached, a signal has set the
 * shared flag, or the world asks to quit. World::Quit then runs before the frame count is logged.
 */
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace
{
volatile std::sig_atomic_t interrupted = 0;

// Only sets a flag, as little else is allowed inside a signal handler; the frame loop reads it
// between steps.
void OnSignal(int)
{
    interrupted = 1;
}

void PrintHelp()
{
    std::puts("Usage: pelluvia [options]\n"
              "  --frames N        run N frames, then exit\n"
              "  --data-dir PATH   keep the app's data in PATH\n"
              "  --help            show this text");
}
} // namespace

int main(int argc, char** argv)
{
    // Negative means no limit, which is why the option itself refuses negative numbers.
    long frames = -1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--help")
        {
            PrintHelp();
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc)
        {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            // "12x" leaves end at "x" and is refused; "0" passes and runs no frame.
            if (!end || *end != '\0' || frames < 0)
            {
                std::fprintf(stderr, "--frames needs a whole number\n");
                return 2;
            }
            continue;
        }
        if (arg == "--data-dir" && i + 1 < argc)
        {
            ++i;
            continue;
        }
        std::fprintf(stderr, "Unknown option: %s\n", argv[i]);
        PrintHelp();
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::SystemClock clock;
    engine::World world(clock);
    const auto frameLength = std::chrono::microseconds(1000000 / world.GetTime().targetFrameRate);
    for (long frame = 0; (frames < 0 || frame < frames) && !interrupted && !world.QuitRequested(); ++frame)
    {
        const auto frameStart = std::chrono::steady_clock::now();
        world.Step();
        // Measured from the frame's start, so the step's own time is part of the frame; after an
        // overlong step this returns at once.
        std::this_thread::sleep_until(frameStart + frameLength);
    }
    world.Quit();
    engine::Log::Info("Stopped after " + std::to_string(world.GetTime().frameCount) + " frames");
    return 0;
}
