#include "bench/RenderScenes.h"

#include "app/AppCamera.h"

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/video/FfmpegVideoSource.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/ScopedTempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace
{

// 10 s of 1280 x 720 at 30 frames a second, H.264 with AAC sound, made once per run with
// Debian's ffmpeg in a temporary folder; empty when ffmpeg fails.
const std::string& Video720p()
{
    static engine::ScopedTempFolder folder("pelluvia-video-bench");
    static const std::string path = []
    {
        const std::string file = (folder / "720p30.mp4").string();
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:r=30 -f lavfi -i sine=frequency=440 "
            "-t 10 -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -movflags +faststart '" +
            file + "'";
        return std::system(command.c_str()) == 0 ? file : std::string();
    }();
    return path;
}

// A full-screen quad showing `texture` under the app's camera.
engine::MeshRenderer& Quad(engine::World& world)
{
    pelluvia::AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
    engine::Object& object = world.CreateObject("Video");
    object.SetLocalPosition({0.0f, 0.0f, 10.0f});
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Quad(bench::screenWidth, bench::screenHeight);
    renderer.material = engine::Material::Create("Default");
    return renderer;
}

// A new player of the 720p video, playing; its first picture after `until` holds.
engine::VideoPlayer& StartPlayer(engine::World& world, const std::function<bool(engine::VideoPlayer&)>& until)
{
    auto& player = world.CreateObject("Player").AddComponent<engine::VideoPlayer>();
    player.url = Video720p();
    player.sendFrameReadyEvents = true;
    player.Play();
    while (!until(player))
    {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return player;
}

// Decoding every picture of the 720p video on its one worker thread and uploading each to
// the quad's texture and drawing it, as fast as they come. Target: at most 3 s of wall time.
void BM_VideoDecodeAndUpload720p(benchmark::State& state)
{
    if (Video720p().empty()) return state.SkipWithError("ffmpeg could not make the video");
    engine::FakeClock clock;
    engine::World world(clock);
    engine::Renderer* renderer = bench::AddEveryFrameGlRenderer(state, world);
    if (!renderer) return;
    engine::MeshRenderer& quad = Quad(world);
    auto texture = std::make_shared<engine::Texture>(1280, 720);
    quad.material->mainTexture = texture;
    int frames = 0;
    for (auto _ : state)
    {
        engine::FfmpegVideoSource source(Video720p());
        frames = 0;
        while (source.GetState() != engine::VideoSource::State::Failed && !source.AtEnd())
        {
            const std::int64_t next = source.NextFrameIndex();
            if (next < 0)
            {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const std::unique_ptr<engine::VideoFrame> frame = source.TakeFrame(next);
            texture->SwapRawData(frame->rgba);
            texture->Apply();
            clock.Advance(1.0 / 30.0);
            world.Step();
            renderer->Backend().Finish();
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_VideoDecodeAndUpload720p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// From Play on a new player to its first picture drawn on screen, on the system clock.
// Target: at most 300 ms.
void BM_VideoPlayToFirstFrame(benchmark::State& state)
{
    if (Video720p().empty()) return state.SkipWithError("ffmpeg could not make the video");
    engine::SystemClock clock;
    engine::World world(clock);
    engine::Renderer* renderer = bench::AddEveryFrameGlRenderer(state, world);
    if (!renderer) return;
    engine::MeshRenderer& quad = Quad(world);
    for (auto _ : state)
    {
        engine::VideoPlayer& player =
            StartPlayer(world, [](engine::VideoPlayer& p) { return p.Frame() >= 0; });
        engine::Object& object = player.GetObject();
        quad.material->mainTexture = player.GetTexture();
        world.Step();
        renderer->Backend().Finish();
        state.PauseTiming();
        world.DestroyImmediate(object);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VideoPlayToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The main thread's frames while the 720p video plays at its own pace on the system clock for
// 5 s (the app's 60 frames a second): the mean, 99th percentile and longest frame. Target: at
// most 8 ms.
void BM_VideoPlaybackMainThreadFrame(benchmark::State& state)
{
    if (Video720p().empty()) return state.SkipWithError("ffmpeg could not make the video");
    engine::SystemClock clock;
    engine::World world(clock);
    engine::Renderer* renderer = bench::AddEveryFrameGlRenderer(state, world);
    if (!renderer) return;
    engine::MeshRenderer& quad = Quad(world);
    std::vector<double> frames;
    for (auto _ : state)
    {
        engine::VideoPlayer& player =
            StartPlayer(world, [](engine::VideoPlayer& p) { return p.IsPrepared(); });
        engine::Object& object = player.GetObject();
        quad.material->mainTexture = player.GetTexture();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        {
            const auto frameStart = std::chrono::steady_clock::now();
            world.Step();
            renderer->Backend().Finish();
            const auto frameEnd = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        state.counters["shownFrame"] = static_cast<double>(player.Frame());
        world.DestroyImmediate(object);
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0.0;
    for (const double ms : frames)
        sum += ms;
    state.counters["meanMs"] = frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
    state.counters["p99Ms"] = frames.empty() ? 0.0 : frames[frames.size() * 99 / 100];
    state.counters["maxMs"] = frames.empty() ? 0.0 : frames.back();
}
BENCHMARK(BM_VideoPlaybackMainThreadFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
