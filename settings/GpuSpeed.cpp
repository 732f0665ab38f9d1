/*
 * Picks the picture width that suits the device and measures two graphics times, texture upload
 * and screen read-back. ChooseBestResolution gathers screen size, memory and free disk, times
 * uploads through MeasureUpload and hands the numbers to Choose, which works from its arguments
 * and the tables alone. ReadBackTest runs apart from that, as a routine spread over frames. Both
 * measurements keep their shortest time in Settings, so later runs start from the stored value and
 * need fewer passes.
 */
#include "settings/GpuSpeed.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "settings/Features.h"
#include "settings/Settings.h"

#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Color32.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace pelluvia
{
namespace
{
// The three tables share one index, and widths must ascend: Choose stops at the first row wide
// enough.
constexpr std::array<int, 6> widths{320, 480, 640, 768, 1024, 1536};
constexpr std::array<int, 6> memoryLimitsMB{250, 280, 350, 380, 440, 580};
// Free-disk limits are these multiples of 8 MiB plus 32 MiB; the last two rows share 5.
constexpr std::array<int, 6> diskMultipliers{1, 2, 3, 4, 5, 5};

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
} // namespace

std::string GpuSpeed::Choose(int screenWidth, int systemMemoryMB, std::int64_t freeBytes, float uploadMs,
                             float minGpuSpeedFor768, float minGpuSpeedFor1536)
{
    // These are the longest upload times allowed, despite the parameter names: a greater uploadMs
    // costs a step down. The 1024 and 1536 rows share one limit.
    const std::array<float, 6> gpuLimits{
        3000.0f, 1000.0f, 800.0f, minGpuSpeedFor768, minGpuSpeedFor1536, minGpuSpeedFor1536};
    for (std::size_t k = 0; k < widths.size(); ++k)
    {
        const bool last = k + 1 == widths.size();
        // A row also serves screens up to 18% wider than itself: 700 skips 480 (limit 566.4) and
        // stops at 640 (limit 755.2). The last row takes whatever is wider.
        if (!last && static_cast<float>(screenWidth) > static_cast<float>(widths[k]) * 1.18f) continue;
        const std::int64_t diskLimit =
            static_cast<std::int64_t>(diskMultipliers[k]) * 8 * 1048576 + 32 * 1048576;
        std::size_t e = k;
        // One shortage or several cost a single step, and the lower row is not checked again: row
        // 640 with 350 MB of memory gives 480. The first row has nothing below it and stays at
        // 320.
        if (systemMemoryMB <= memoryLimitsMB[k] || freeBytes < diskLimit || uploadMs > gpuLimits[k])
            e = k > 0 ? k - 1 : 0;
        return std::to_string(widths[e]);
    }
    return std::to_string(widths.front());
}

int GpuSpeed::WidestResolution()
{
    return widths.back();
}

float GpuSpeed::MeasureUpload(const std::function<float()>& timeOneUpload)
{
    const float stored = Settings::minGpuSetPixelsDelay();
    // The shortest run counts, as other work can only lengthen one. Stored 12 with runs of 14 and
    // 11 returns 11 and saves it; runs of 14 and 13 return 12 and save nothing.
    float best = stored > 0.0f ? stored : 777.0f;
    const int runs = stored > 0.0f ? 2 : 7;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, timeOneUpload());
    if (stored < 0.0f || best < stored)
    {
        Dbg::Log("Updating GPU min write delay of " + std::to_string(testTextureSide) + "x" +
                     std::to_string(testTextureSide) + " texture to " + Number(best) + "ms from " +
                     Number(stored) + "ms",
                 Dbg::Green, false);
        Settings::SetminGpuSetPixelsDelay(best);
    }
    return best;
}

std::string GpuSpeed::ChooseBestResolution()
{
    const engine::World* world = engine::World::Current();
    // The picture folders are made for a landscape screen's width: a turned (portrait) window
    // shows the same units per pixel, so its longer side is the width that fits.
    const int screenWidth = world ? std::max(world->GetScreen().width, world->GetScreen().height) : 0;
    const int memory = DeviceInfo::SystemMemorySize();
    // Goes to the log only; Choose does not weigh it.
    const int graphicsMemory = DeviceInfo::GraphicsMemorySize();
    const auto free = engine::FileSystem::FreeSpace(engine::FileSystem::DataFolder());
    const std::int64_t freeBytes = free ? static_cast<std::int64_t>(*free) : unknownFreeBytes;

    engine::Texture texture(testTextureSide, testTextureSide, engine::TextureFormat::RGBA32);
    texture.filterMode = engine::FilterMode::Point;
    // Filled before the clock starts, so building the pixels is not part of the measured time.
    const std::vector<engine::Color32> pixels(static_cast<std::size_t>(testTextureSide) * testTextureSide,
                                              engine::Color32{1, 2, 3, 255});
    const float best = MeasureUpload(
        [&]
        {
            const double start = NowMs();
            texture.SetPixels32(pixels);
            texture.Apply();
            return static_cast<float>(NowMs() - start);
        });

    const std::string answer = Choose(screenWidth, memory, freeBytes, best, Features::minGpuSpeedFor768,
                                      Features::minGpuSpeedFor1536);
    Dbg::Log("*** Screen width:" + std::to_string(screenWidth) + " selected Res:" + answer +
             " ***\n*** ramAvailable:" + std::to_string(memory) + " gpuRamAvailable:" +
             std::to_string(graphicsMemory) + " diskAv:" + std::to_string(freeBytes >> 20));
    return answer;
}

void GpuSpeed::StartReadBackTest()
{
    if (AppRoot* root = AppRoot::GetInstance()) root->StartRoutine(ReadBackTest(0.0f, 0.0f));
}

engine::Routine GpuSpeed::ReadBackTest(float size_x, float size_y)
{
    engine::World* world = engine::World::Current();
    if (!world) co_return;
    const engine::Screen& screen = world->GetScreen();
    // Both sizes near zero ask for a third of the screen each way: 1920x1080 gives 640x360.
    const bool third = size_x * size_x + size_y * size_y < 1e-10f;
    const int width = third ? screen.width / 3 : static_cast<int>(size_x);
    const int height = third ? screen.height / 3 : static_cast<int>(size_y);
    engine::Texture texture(std::max(1, width), std::max(1, height), engine::TextureFormat::RGBA32);

    while (true)
    {
        const AppRoot* root = AppRoot::GetInstance();
        if (root && root->didMainStartCompleted) break;
        co_await engine::WaitSeconds(0.2f);
    }

    const float stored = Settings::minGpuReadPixelsDelay();
    float best = stored > 0.0f ? stored : 1000.0f;
    bool measured = false;
    const int passes = stored > 0.0f ? 1 : 3;
    for (int pass = 0; pass < passes; ++pass)
    {
        // Awaited before the clock starts, so the wait for the frame's end is not timed.
        co_await engine::EndOfFrame();
        engine::Renderer* renderer = world->GetSystem<engine::Renderer>();
        const double start = NowMs();
        const bool read =
            renderer && renderer->ReadScreenPixels(texture, {0, 0, texture.Width(), texture.Height()});
        const float elapsed = static_cast<float>(NowMs() - start);
        // A failed read says nothing about speed; if it counted as measured, the starting 1000 ms
        // could be saved as a result.
        if (!read) continue;
        measured = true;
        // A zero time is passed over, since a stored value counts as a measurement only above
        // zero.
        if (elapsed > 0.0f && elapsed < best) best = elapsed;
    }
    if (measured && (stored < 0.0f || best < stored))
    {
        char region[64];
        std::snprintf(region, sizeof region, "(%.1f, %.1f)", static_cast<double>(texture.Width()),
                      static_cast<double>(texture.Height()));
        Dbg::Log("Updating GPU min read delay of " + std::string(region) + " ReadPixels to " + Number(best) +
                     "ms from " + Number(stored) + "ms",
                 Dbg::Green, false);
        Settings::SetminGpuReadPixelsDelay(best);
    }
}

} // namespace pelluvia
