#include "bench/RenderScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/io/JsonUtil.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace
{

// An atlas of `regions` 48 x 48 pictures on one 512 x 512 page "character".
std::string AtlasText(int regions)
{
    std::string text = "character.png\nsize: 512,512\nfilter: Linear,Linear\n";
    for (int i = 0; i < regions; ++i)
        text += "part" + std::to_string(i) + "\n  xy: " + std::to_string(i % 10 * 50) + ", " +
                std::to_string(i / 10 * 50 % 500) + "\n  size: 48, 48\n";
    return text;
}

// A character of `bones` bones (a spine of groups of four, each bone turned a little from
// its parent) and `meshes` slots with a 5 x 5 vertex mesh each, weighted between its bone and
// the bone's parent; `animations` animations key every bone's rotation and translation with
// `keys` Bezier keys.
engine::Json CharacterDocument(int bones, int meshes, int animations, int keys)
{
    engine::Json doc;
    doc["skeleton"] = {{"width", 200}, {"height", 300}};
    engine::Json boneList = engine::Json::array();
    boneList.push_back({{"name", "b0"}});
    for (int b = 1; b < bones; ++b)
        boneList.push_back({{"name", "b" + std::to_string(b)},
                            {"parent", "b" + std::to_string(b < 4 ? 0 : b - 4)},
                            {"x", 12},
                            {"rotation", (b % 4) * 30 - 45}});
    doc["bones"] = boneList;
    engine::Json slots = engine::Json::array();
    engine::Json attachments = engine::Json::object();
    for (int m = 0; m < meshes; ++m)
    {
        const int bone = 1 + m % (bones - 1);
        const int parent = bone < 4 ? 0 : bone - 4;
        const std::string name = "s" + std::to_string(m);
        slots.push_back({{"name", name},
                         {"bone", "b" + std::to_string(bone)},
                         {"attachment", "part" + std::to_string(m)}});
        engine::Json uvs = engine::Json::array(), vertices = engine::Json::array(),
                     triangles = engine::Json::array();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
            {
                uvs.push_back(x / 4.0);
                uvs.push_back(y / 4.0);
                const double w = x / 4.0;
                vertices.insert(vertices.end(), {2, bone, x * 6.0 - 12, 12 - y * 6.0, w, parent, x * 6.0,
                                                 12 - y * 6.0, 1 - w});
            }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const int i = y * 5 + x;
                triangles.insert(triangles.end(), {i, i + 1, i + 5, i + 5, i + 1, i + 6});
            }
        attachments[name]["part" + std::to_string(m)] = {{"type", "mesh"},       {"uvs", uvs},
                                                         {"vertices", vertices}, {"triangles", triangles},
                                                         {"width", 48},          {"height", 48}};
    }
    doc["slots"] = slots;
    doc["skins"] = {{"default", attachments}};
    for (int a = 0; a < animations; ++a)
    {
        engine::Json timelines = engine::Json::object();
        for (int b = 0; b < bones; ++b)
        {
            engine::Json rotate = engine::Json::array(), translate = engine::Json::array();
            for (int k = 0; k < keys; ++k)
            {
                const double t = k * 0.25;
                rotate.push_back(
                    {{"time", t}, {"angle", std::sin(k + b + a) * 20}, {"curve", {0.25, 0, 0.75, 1}}});
                translate.push_back({{"time", t}, {"x", std::cos(k + b) * 3}, {"y", std::sin(k - b) * 3}});
            }
            timelines["b" + std::to_string(b)] = {{"rotate", rotate}, {"translate", translate}};
        }
        doc["animations"]["move" + std::to_string(a)] = {{"bones", timelines}};
    }
    return doc;
}

std::shared_ptr<engine::Texture> Page()
{
    auto page = engine::Texture::Solid(512, 512, {0.9f, 0.6f, 0.4f, 1.0f});
    page->name = "character";
    return page;
}

// 50 characters of 40 bones and 30 meshes, each on its own time in a looping animation, spread
// over a 1280 x 720 screen, animated and drawn each frame: on Mesa's software renderer, or
// with `headless` built to the last vertex but handed to no device (the runtime's own share).
// `scale` sizes the characters: at 0.5 the same vertices cover a quarter of the pixels, which
// tells the pixel filling's share of the frame.
void CharactersAnimatedAndDrawn(benchmark::State& state, bool headless, float scale = 1.0f)
{
    engine::FakeClock clock;
    engine::World world(clock);
    world.GetScreen().width = bench::screenWidth;
    world.GetScreen().height = bench::screenHeight;
    engine::Renderer* renderer = nullptr;
    if (headless)
    {
        renderer = &world.AddSystem<engine::Renderer>(world);
        renderer->SetSkipUnchangedFrames(false);
    }
    else if (!(renderer = bench::AddEveryFrameGlRenderer(state, world)))
        return;
    engine::Object& cam = world.CreateObject("Camera");
    cam.SetLocalPosition({0, 0, -500});
    cam.AddComponent<engine::Camera>().orthographicSize = bench::screenHeight / 2.0f;
    const auto atlas = engine::Atlas::Read(AtlasText(30), {Page()});
    const auto data =
        engine::SkeletonJson::Read(engine::JsonUtil::Dump(CharacterDocument(40, 30, 1, 9)), atlas, scale);
    if (!data)
    {
        state.SkipWithError("the character was refused");
        return;
    }
    for (int i = 0; i < 50; ++i)
    {
        engine::Object& o = world.CreateObject("character");
        o.SetLocalPosition({-560.0f + static_cast<float>(i % 10) * 125.0f,
                            -280.0f + static_cast<float>(i / 10) * 140.0f, 0});
        auto& animation = o.AddComponent<engine::SkeletonAnimation>();
        animation.Initialize(data);
        animation.GetState()->SetAnimation(0, "move0", true)->trackTime = static_cast<float>(i) * 0.037f;
    }
    bench::TimeDrawnFrames(state, clock, world, *renderer, 3);
    state.counters["vertices"] = renderer->Stats().vertices;
    state.counters["drawCalls"] = renderer->Stats().commands;
}
void SkeletonCharactersAnimatedAndDrawnGl(benchmark::State& state)
{
    CharactersAnimatedAndDrawn(state, false);
}
void SkeletonCharactersAnimatedAndBuiltHeadless(benchmark::State& state)
{
    CharactersAnimatedAndDrawn(state, true);
}
void SkeletonCharactersHalfSizeAnimatedAndDrawnGl(benchmark::State& state)
{
    CharactersAnimatedAndDrawn(state, false, 0.5f);
}
BENCHMARK(SkeletonCharactersAnimatedAndDrawnGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SkeletonCharactersAnimatedAndBuiltHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(SkeletonCharactersHalfSizeAnimatedAndDrawnGl)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a skeleton document of about 100 KB and its atlas text into skeleton data.
void SkeletonDocumentAndAtlasRead(benchmark::State& state)
{
    const std::string json = engine::JsonUtil::Dump(CharacterDocument(40, 30, 2, 6));
    const std::string atlasText = AtlasText(30);
    const auto page = Page();
    for (auto _ : state)
    {
        const auto atlas = engine::Atlas::Read(atlasText, {page});
        const auto data = engine::SkeletonJson::Read(json, atlas, 0.5f);
        benchmark::DoNotOptimize(data);
        if (!data) state.SkipWithError("the document was refused");
    }
    state.counters["documentKB"] = static_cast<double>(json.size()) / 1000.0;
}
BENCHMARK(SkeletonDocumentAndAtlasRead)->Unit(benchmark::kMillisecond);

} // namespace
