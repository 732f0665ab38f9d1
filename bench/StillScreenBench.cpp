#include "bench/RenderScenes.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{

// One frame of the widget screen, drawn every frame (as when something on it moves); with
// `cache` 0 its texts are drawn glyph by glyph, with 1 from their pictures. Target: 4 ms.
void BM_WidgetScreenFrameGl(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world(clock);
    engine::Renderer* drawing = bench::AddEveryFrameGlRenderer(state, world);
    if (!drawing) return;
    engine::Renderer& renderer = *drawing;
    renderer.SetPictureCache(state.range(0) != 0);
    bench::BuildWidgetScreen(world);
    bench::TimeDrawnFrames(state, clock, world, renderer, 3);
    state.counters["pictures"] = renderer.Stats().pictures;
    state.counters["drawCalls"] = renderer.Stats().commands;
}
BENCHMARK(BM_WidgetScreenFrameGl)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The widget screen standing still in a shown window for 10 s of the app's own frame loop
// (60 frames a second on the system clock): the share of one core the whole process uses. With
// `skip` 0 every frame is drawn and presented as before; with 1 unchanged frames are skipped.
// Target: at most 10 %.
void BM_StillWidgetScreenFor10s(benchmark::State& state)
{
    engine::SystemClock clock;
    engine::World world(clock);
    auto backend = bench::SoftwareGl(true);
    if (!backend)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& renderer = world.AddSystem<engine::Renderer>(world, std::move(backend));
    renderer.SetSkipUnchangedFrames(state.range(0) != 0);
    bench::BuildWidgetScreen(world);
    const auto frameLength = std::chrono::microseconds(1000000 / world.GetTime().targetFrameRate);
    for (int i = 0; i < 10; ++i)
        world.Step();
    for (auto _ : state)
    {
        const double cpuStart = bench::ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        int drawn = 0, frames = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        {
            const auto frameStart = std::chrono::steady_clock::now();
            world.Step();
            ++frames;
            drawn += renderer.Stats().skipped ? 0 : 1;
            std::this_thread::sleep_until(frameStart + frameLength);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpuPercentOfOneCore"] = (bench::ProcessCpuSeconds() - cpuStart) / wall * 100.0;
        state.counters["frames"] = frames;
        state.counters["framesDrawn"] = drawn;
    }
}
BENCHMARK(BM_StillWidgetScreenFor10s)
    ->ArgName("skip")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
