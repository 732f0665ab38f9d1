#include "bench/RenderScenes.h"

#include "app/AppCamera.h"
#include "platform/WpeWebView.h"

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/SourceDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace
{

// CPU milliseconds the calling thread has used.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The sample web client's animation page (clouds, sea and a rocking boat, all moving), as the
// web-page task of lesson 180 shows it.
std::string AnimationPage()
{
    return engine::FileUrlFromPath(::test::SourceDir() / "content-build/server/webclient/index.html") +
           "#/en/level1/lessons/180/tasks/1";
}

// A full-window web view on the app's camera, loading the animation page.
pelluvia::WpeWebView& ShowPage(engine::World& world)
{
    engine::Object& object = world.CreateObject("WebView");
    auto& view = object.AddComponent<pelluvia::WpeWebView>();
    view.Init([](const std::string&) {}, false, true);
    view.LoadURL(AnimationPage());
    return view;
}

// Steps 60-a-second frames until `done`, at most 10 s; false when that passed.
bool StepUntil(engine::World& world, engine::Renderer& renderer, const std::function<bool()>& done)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
        const auto frameStart = std::chrono::steady_clock::now();
        world.Step();
        renderer.Backend().Finish();
        std::this_thread::sleep_until(frameStart + std::chrono::milliseconds(2));
    }
    return true;
}

// A world on the wall clock with a renderer drawing every frame and the app's camera; no
// renderer (the state says why) without a web view or a display.
struct PageWorld
{
    explicit PageWorld(benchmark::State& state)
    {
        // The renderer first, as in the app: its rasterizer keeps the thread count it starts
        // with, whatever starting WebKit sets for the web process.
        renderer = bench::AddEveryFrameGlRenderer(state, world);
        if (!renderer) return;
        std::string why;
        if (!pelluvia::WpeWebView::Available(why))
        {
            renderer = nullptr;
            state.SkipWithError(why.c_str());
            return;
        }
        pelluvia::AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
    }

    engine::SystemClock clock;
    engine::World world{clock};
    engine::Renderer* renderer = nullptr;
};

// From making a web view in a process that has shown no page (WebKit's web and network
// processes not yet started) to the page's first frame drawn on screen. Only the first
// iteration is cold; the others show the page in a process that has. Target: at most 1.5 s.
void BM_WebPageShownFromColdStart(benchmark::State& state)
{
    PageWorld page(state);
    if (!page.renderer) return;
    engine::World& world = page.world;
    engine::Renderer* renderer = page.renderer;
    double coldMs = -1.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        pelluvia::WpeWebView& view = ShowPage(world);
        // The page's own cream, not the white the view starts with.
        const bool shown = StepUntil(
            world, *renderer,
            [&view] { return view.FramesReceived() > 0 && view.PageTexture()->GetPixel32(4, 700).b < 235; });
        if (!shown) return state.SkipWithError("the page was not shown within 10 s");
        if (coldMs < 0.0)
            coldMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        world.DestroyImmediate(view.GetObject());
        state.ResumeTiming();
    }
    state.counters["coldMs"] = coldMs;
}
BENCHMARK(BM_WebPageShownFromColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The app's frames (input, WebKit's events, the changed rows copied into the texture, its
// upload and the drawing) for 5 s while the animation page moves at 60 frames a second over
// the whole 1280 x 720 window: the mean, 99th percentile and longest, and the main thread's CPU
// time per frame. Target: at most 8 ms.
void BM_WebPageAnimatingMainThreadFrame(benchmark::State& state)
{
    PageWorld page(state);
    if (!page.renderer) return;
    engine::World& world = page.world;
    engine::Renderer* renderer = page.renderer;
    std::vector<double> frames;
    double cpuMs = 0.0;
    int pageFrames = 0;
    for (auto _ : state)
    {
        pelluvia::WpeWebView& view = ShowPage(world);
        if (!StepUntil(world, *renderer, [&view] { return view.FramesReceived() > 5; }))
            return state.SkipWithError("the page was not shown within 10 s");
        const int before = view.FramesReceived();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        {
            const auto frameStart = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            world.Step();
            renderer->Backend().Finish();
            const auto frameEnd = std::chrono::steady_clock::now();
            cpuMs += ThreadCpuMs() - cpuStart;
            frames.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        pageFrames = view.FramesReceived() - before;
        world.DestroyImmediate(view.GetObject());
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0.0;
    for (const double ms : frames)
        sum += ms;
    state.counters["meanMs"] = frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
    state.counters["p99Ms"] = frames.empty() ? 0.0 : frames[frames.size() * 99 / 100];
    state.counters["maxMs"] = frames.empty() ? 0.0 : frames.back();
    // The main thread's own work per frame, without the waits for the GPU and the scheduler.
    state.counters["cpuMsPerFrame"] = frames.empty() ? 0.0 : cpuMs / static_cast<double>(frames.size());
    state.counters["pageFramesPerS"] = pageFrames / 5.0;
}
BENCHMARK(BM_WebPageAnimatingMainThreadFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
