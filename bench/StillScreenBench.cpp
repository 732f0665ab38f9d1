#include "bench/RenderScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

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

// A still screen of 400 markers in four rows, each a ring of 42 points with round caps around a
// sprite, as a long lesson's list of tasks, while one ring's colour pulses every frame: one frame,
// its small changed region redrawn. With `cache` 0 every marker is built every frame (the old
// way), with 1 only the pulsing ring.
void BM_FrameOf400RingsOnePulsingGl(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world(clock);
    world.GetScreen().width = bench::screenWidth;
    world.GetScreen().height = bench::screenHeight;
    auto backend = bench::SoftwareGl();
    if (!backend)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& renderer = world.AddSystem<engine::Renderer>(world, std::move(backend));
    renderer.SetBuildCache(state.range(0) != 0);
    engine::Object& eye = world.CreateObject("Camera");
    eye.SetLocalPosition({0, 0, -100});
    eye.AddComponent<engine::Camera>().orthographicSize = bench::screenHeight / 2.0f;
    auto white = engine::Texture::Solid(2, 2, {1, 1, 1, 1});
    std::vector<engine::Vec3> circle;
    for (int i = 0; i < 42; ++i)
    {
        const float phi = static_cast<float>(i) * 6.2831853f / 41.0f;
        circle.push_back({std::sin(phi) * 5.0f, std::cos(phi) * 5.0f, -0.1f});
    }
    std::vector<engine::LineRenderer*> rings;
    for (int i = 0; i < 400; ++i)
    {
        engine::Object& marker = world.CreateObject("marker");
        marker.SetLocalPosition(
            {-600.0f + 12.0f * static_cast<float>(i % 100), 100.0f - 40.0f * static_cast<float>(i / 100), 0});
        auto& sprite = marker.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(engine::Sprite::Create(white, {0.5f, 0.5f}, 0.25f));
        engine::Object& holder = world.CreateObject("ring", &marker);
        auto& ring = holder.AddComponent<engine::LineRenderer>();
        ring.points = circle;
        ring.startWidth = ring.endWidth = 1.5f;
        ring.capVertices = 5;
        ring.cornerVertices = 1;
        ring.startColor = ring.endColor = {0.3f, 0.3f, 0.3f, 1.0f};
        rings.push_back(&ring);
    }
    int frame = 0;
    bench::TimeDrawnFrames(state, clock, world, renderer, 3,
                           [&]
                           {
                               const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(++frame) * 0.3f);
                               rings[7]->startColor = rings[7]->endColor = {1.0f, pulse, 0.0f, 1.0f};
                           });
    state.counters["redrawnPixels"] = static_cast<double>(renderer.Stats().redrawnPixels);
}
BENCHMARK(BM_FrameOf400RingsOnePulsingGl)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
