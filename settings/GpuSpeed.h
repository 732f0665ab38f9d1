#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pelluvia
{

// The device's graphics speed and the image resolution chosen from it (Settings'
// BestResolution). Two timing tests keep their best results in the preferences, which only
// ever decrease: filling and uploading a 1024 x 1024 texture, and reading back part of the
// screen. Times are milliseconds of the system's steady clock. Main thread only.
class GpuSpeed final
{
public:
    GpuSpeed() = delete;

    static constexpr int testTextureSide = 1024;
    // Free bytes assumed when the free space cannot be read.
    static constexpr std::int64_t unknownFreeBytes = 268435456;

    // The resolution folder ("320" .. "1536") for these device facts: the narrowest row whose
    // width x 1.18 covers the screen (the last row always matches), one row lower when memory,
    // free disk or the upload time is short of that row's limit.
    static std::string Choose(int screenWidth, int systemMemoryMB, std::int64_t freeBytes, float uploadMs,
                              float minGpuSpeedFor768, float minGpuSpeedFor1536);
    // Width in pixels of the widest resolution folder (the last row).
    static int WidestResolution();
    // The best upload time: starts at the stored one (777 ms when none) and runs `timeOneUpload`
    // 2 times (7 without a stored time); stores the result when it improves on the stored one.
    static float MeasureUpload(const std::function<float()>& timeOneUpload);
    // Reads the device facts, runs the upload test on a real texture, chooses and logs.
    static std::string ChooseBestResolution();

    // Starts ReadBackTest for a third of the screen on the root component (nothing without one).
    static void StartReadBackTest();
    // Waits for the end of start-up, then reads back a region of that size (pixels; (0, 0) means
    // a third of the screen) at the end of 1 frame (3 without a stored time) and stores the best
    // time when it improves. Reads that fail (no renderer) are not counted.
    static engine::Routine ReadBackTest(float size_x, float size_y);
};

} // namespace pelluvia
