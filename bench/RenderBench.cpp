#include "bench/RenderScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace
{

using bench::screenHeight;
using bench::screenWidth;

// 2,000 sprites of 32 x 32 pixels from one texture and `texts` texts of 40 characters,
// scattered over a 1280 x 720 screen at one unit per pixel. Texts in canvases (as the app's
// texts mostly are) sort above the sprites and batch together; plain ones interleave with
// the sprites by z, the worst case for batching.
void BuildScene(engine::World& world, int sprites, int texts, bool canvases)
{
    engine::Object& cam = world.CreateObject("Camera");
    cam.SetLocalPosition({0, 0, -500});
    cam.AddComponent<engine::Camera>().orthographicSize = screenHeight / 2.0f;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-600, 600), y(-330, 330), z(-100, 100), c(0.3f, 1.0f);
    auto texture = engine::Texture::Solid(32, 32, {1, 1, 1, 1});
    const auto sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.0f);
    for (int i = 0; i < sprites; ++i)
    {
        engine::Object& o = world.CreateObject("sprite");
        o.SetLocalPosition({x(rng), y(rng), z(rng)});
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite(sprite);
        s.color = {c(rng), c(rng), c(rng), 0.8f};
    }
    for (int i = 0; i < texts; ++i)
    {
        engine::Object& o = world.CreateObject("text");
        o.SetLocalPosition({x(rng), y(rng), z(rng)});
        if (canvases) o.AddComponent<engine::Canvas>().overrideSorting = true;
        auto& t = o.AddComponent<engine::Text>();
        t.SetText("The quick brown fox jumps over lazy dogs");
        t.settings.fontSize = 18;
        t.settings.width = 400;
        t.settings.height = 30;
        t.settings.color = {0.1f, 0.1f, 0.3f, 1};
    }
}

// Every frame is drawn, as when something else on the screen moves, unless `still`: then the
// unchanged frames are built and found unchanged but neither drawn nor shown. With the `cache`
// argument 0 the texts are drawn glyph by glyph as before the picture cache, with 1 from their
// pictures.
void RunFrames(benchmark::State& state, bool gl, int texts, bool canvases = false, bool still = false)
{
    engine::FakeClock clock;
    engine::World world(clock);
    world.GetScreen().width = screenWidth;
    world.GetScreen().height = screenHeight;
    std::unique_ptr<engine::RenderBackend> backend;
    if (gl && !(backend = bench::SoftwareGl()))
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& renderer = world.AddSystem<engine::Renderer>(world, std::move(backend));
    renderer.SetSkipUnchangedFrames(still);
    renderer.SetPictureCache(state.range(0) != 0);
    BuildScene(world, 2000, texts, canvases);
    bench::TimeDrawnFrames(state, clock, world, renderer, 3);
    state.counters["drawCalls"] = renderer.Stats().commands;
    state.counters["vertices"] = renderer.Stats().vertices;
    state.counters["pictures"] = renderer.Stats().pictures;
}

// The whole frame on Mesa's software renderer: scene walk, sorting, geometry, GL drawing.
void BM_FrameOf2000SpritesAnd200TextsGl(benchmark::State& state)
{
    RunFrames(state, true, 200);
}
BENCHMARK(BM_FrameOf2000SpritesAnd200TextsGl)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameOf2000SpritesAnd200CanvasTextsGl(benchmark::State& state)
{
    RunFrames(state, true, 200, true);
}
BENCHMARK(BM_FrameOf2000SpritesAnd200CanvasTextsGl)
    ->ArgName("cache")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same scene standing still: what a frame costs when nothing on the screen changes.
void BM_StillFrameOf2000SpritesAnd200TextsGl(benchmark::State& state)
{
    RunFrames(state, true, 200, false, true);
}
BENCHMARK(BM_StillFrameOf2000SpritesAnd200TextsGl)
    ->ArgName("cache")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameOf2000SpritesGl(benchmark::State& state)
{
    RunFrames(state, true, 0);
}
BENCHMARK(BM_FrameOf2000SpritesGl)->ArgName("cache")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 2,000-sprite scene with 200 texts standing still but for a 128 x 128 ring timer that
// paints a few texels of its texture every frame, as the navigation bar's countdown does. With
// the `region` argument 1 only the ring is redrawn, with 0 the whole screen (the old way).
void BM_FrameWithARingTimerGl(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world(clock);
    world.GetScreen().width = screenWidth;
    world.GetScreen().height = screenHeight;
    auto backend = bench::SoftwareGl();
    if (!backend)
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& renderer = world.AddSystem<engine::Renderer>(world, std::move(backend));
    renderer.SetRedrawChangedRegion(state.range(0) != 0);
    BuildScene(world, 2000, 200, true);
    constexpr int side = 256;
    auto ring = std::make_shared<engine::Texture>(side, side);
    ring->Apply();
    engine::Object& timer = world.CreateObject("ring");
    timer.SetLocalPosition({560, -290, -200});
    auto& quad = timer.AddComponent<engine::SpriteRenderer>();
    quad.SetSprite(engine::Sprite::Create(ring, {0.5f, 0.5f}, 2.0f));
    int texel = 0;
    bench::TimeDrawnFrames(state, clock, world, renderer, 3,
                           [&]
                           {
                               ring->SetPixel32(texel % side, (texel / side) % side, {224, 105, 52, 255});
                               ++texel;
                               ring->Apply();
                           });
    state.counters["redrawnPixels"] = static_cast<double>(renderer.Stats().redrawnPixels);
}
BENCHMARK(BM_FrameWithARingTimerGl)
    ->ArgName("region")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame headless: what the engine computes before any pixel is drawn.
void BM_FrameOf2000SpritesAnd200TextsHeadless(benchmark::State& state)
{
    RunFrames(state, false, 200);
}
BENCHMARK(BM_FrameOf2000SpritesAnd200TextsHeadless)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
