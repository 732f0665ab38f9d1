#include "tests/support/FrameDriver.h"

#include <thread>

namespace test
{

bool FrameDriver::StepUntil(const std::function<bool()>& done, double fakeSeconds,
                            std::chrono::microseconds realPause, std::chrono::duration<double> realLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + realLimit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(fakeSeconds);
        std::this_thread::sleep_for(realPause);
    }
    return true;
}

} // namespace test
