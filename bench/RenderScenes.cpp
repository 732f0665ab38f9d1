/*
 * Gives the drawing benchmarks their OpenGL renderer, their frame timing and a ready-made widget
 * screen. A benchmark adds the renderer to its world, fills the world with objects, and passes
 * both to the frame timer. Time comes from a fake clock, so animations advance 1/60 s per frame
 * however long the real frame takes. The widget screen replaces missing pictures and shapes with
 * white ones, so it keeps its number of objects without the resources.
 */
#include "bench/RenderScenes.h"

#include "app/AppCamera.h"

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <string>
#include <time.h>

namespace bench
{

namespace
{
// A picture that is missing and one that cannot be decoded end the same way, as a 2 x 2 white
// texture.
std::shared_ptr<engine::Texture> Picture(engine::Resources& resources, std::string_view path)
{
    if (const auto bytes = resources.LoadBytes(path, {".png"}))
        if (auto texture = engine::ImageCodec::Decode(*bytes, path)) return texture;
    return engine::Texture::Solid(2, 2, {1, 1, 1, 1});
}

// A collection's sprite, or a plain white one when the collection or the name is missing.
std::shared_ptr<engine::Sprite> Shape(const engine::SpriteCollection* shapes, std::string_view name)
{
    if (auto s = shapes ? shapes->Find(name) : nullptr) return s;
    return engine::Sprite::Create(engine::Texture::Solid(2, 2, {1, 1, 1, 1}), {0.5f, 0.5f}, 1.0f);
}

// The size is set on the renderer, so one sprite serves shapes of different sizes.
void Sliced(engine::World& world, const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at,
            engine::Vec2 size, engine::Color color)
{
    engine::Object& o = world.CreateObject("panel");
    o.SetLocalPosition(at);
    auto& s = o.AddComponent<engine::SpriteRenderer>();
    s.SetSprite(sprite);
    s.drawMode = engine::SpriteDrawMode::Sliced;
    s.size = size;
    s.color = color;
}

void Label(engine::World& world, const std::string& text, engine::Vec3 at, engine::Vec2 box, float size,
           engine::Color color)
{
    engine::Object& o = world.CreateObject("label");
    o.SetLocalPosition(at);
    auto& t = o.AddComponent<engine::Text>();
    t.SetText(text);
    t.settings.width = box.x;
    t.settings.height = box.y;
    t.settings.fontSize = size;
    t.settings.alignment = engine::TextAlignment::MiddleCenter;
    t.settings.color = color;
}
} // namespace

std::unique_ptr<engine::RenderBackend> SoftwareGl(bool shown)
{
    using Mode = engine::WindowOptions::Mode;
    // The display is tested first: without one, even `shown` gives the off-screen mode. Only the
    // variable's presence counts, not its value.
    const Mode mode = !std::getenv("DISPLAY") ? Mode::Offscreen : (shown ? Mode::Window : Mode::Hidden);
    return engine::GlBackend::Create({screenWidth, screenHeight, "bench", mode});
}

engine::Renderer* AddEveryFrameGlRenderer(benchmark::State& state, engine::World& world)
{
    auto backend = SoftwareGl();
    if (!backend)
    {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    auto& renderer = world.AddSystem<engine::Renderer>(world, std::move(backend));
    // With skipping on, a scene that stands still would measure the comparison of frames instead
    // of their drawing.
    renderer.SetSkipUnchangedFrames(false);
    return &renderer;
}

double ProcessCpuSeconds()
{
    // This clock adds up the time of all the process's threads, so it can run faster than real
    // time. 2 s and 500,000,000 ns give 2.5.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void TimeDrawnFrames(benchmark::State& state, engine::FakeClock& clock, engine::World& world,
                     engine::Renderer& renderer, int warmFrames, const std::function<void()>& change)
{
    for (int i = 0; i < warmFrames; ++i)
    {
        clock.Advance(1.0 / 60.0);
        world.Step();
    }
    // Waits for the drawing still queued by the warm frames, which would otherwise be charged to
    // the first timed one.
    renderer.Backend().Finish();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state)
    {
        // Runs before the step, so that the same frame already draws the change.
        if (change) change();
        clock.Advance(1.0 / 60.0);
        world.Step();
        // OpenGL may return before the drawing is done; without this wait an iteration could time
        // little more than the handing over of commands.
        renderer.Backend().Finish();
    }
    // Read after the loop, when the iteration count is final: 1.2 s of CPU time over 100
    // iterations is 12 ms. Work done by `change` is included.
    state.counters["processCpuMs"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["drawn"] = renderer.Stats().drawn;
    state.counters["culled"] = renderer.Stats().culled;
    state.counters["vertices"] = renderer.Stats().vertices;
}

void BuildWidgetScreen(engine::World& world)
{
    pelluvia::AppCamera::Create(world, screenWidth, screenHeight);

    auto& resources = world.GetOrAddSystem<engine::Resources>();
    std::shared_ptr<engine::SpriteCollection> shapes;
    // Without the collection `shapes` stays null, which Shape() accepts.
    if (const auto json = resources.LoadText("Collections/ButtonIconCollection"))
        shapes = engine::SpriteCollection::FromJson(*json,
                                                    {Picture(resources, "Collections/ButtonIconCollection")});
    const auto panel = Shape(shapes.get(), "panelBorder");
    const auto button = Shape(shapes.get(), "button2");
    const auto bar = Shape(shapes.get(), "circleR40");
    const engine::Color ink{0.15f, 0.15f, 0.3f, 1.0f};

    Sliced(world, bar, {0, 310, 0}, {1240, 80}, {0.3f, 0.55f, 0.9f, 1});
    Label(world, "Lessons of level 1", {0, 310, -1}, {800, 70}, 40, {1, 1, 1, 1});
    for (int i = 0; i < 6; ++i)
    {
        // Three columns and two rows: card 4 is in column 1, row 1, at x = 0 and y = -50.
        const engine::Vec3 at{-410.0f + 410.0f * static_cast<float>(i % 3),
                              160.0f - 210.0f * static_cast<float>(i / 3), 0};
        Sliced(world, panel, at, {380, 190}, {1, 1, 1, 1});
        Label(world, "Card " + std::to_string(i + 1), at + engine::Vec3(0, 65, -1), {340, 40}, 30, ink);
        // The lines go down by 32 units, from 25 above the card's centre to 71 below it.
        for (int line = 0; line < 4; ++line)
            Label(world, "A line of the card's story, " + std::to_string(line + 1),
                  at + engine::Vec3(30, 25 - 32.0f * static_cast<float>(line), -1), {280, 30}, 20, ink);
        Label(world, "Play", at + engine::Vec3(-150, -65, -1), {60, 30}, 18, ink);
    }
    const char* icons[] = {"Textures/star",   "Textures/diamond_100", "Textures/helper",
                           "Textures/rookie", "Textures/button-tick", "Textures/find_btn1"};
    // The six icons are each used twice. Button, icon and label sit at z 1, 0 and -1 to keep them
    // in separate layers.
    for (int i = 0; i < 12; ++i)
    {
        const engine::Vec3 at{-550.0f + 100.0f * static_cast<float>(i), -300, 0};
        Sliced(world, button, at + engine::Vec3(0, 0, 1), {92, 92}, {0.95f, 0.7f, 0.2f, 1});
        engine::Object& o = world.CreateObject("icon");
        o.SetLocalPosition(at);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite(engine::Sprite::Create(Picture(resources, icons[i % 6]), {0.5f, 0.5f}, 1.0f));
        s.drawMode = engine::SpriteDrawMode::Sliced;
        s.size = {56, 56};
        Label(world, "Item " + std::to_string(i + 1), at + engine::Vec3(0, -38, -1), {90, 20}, 14, ink);
    }
    // The count is 1 title, 6 x 6 card texts, 12 item labels and these 11, so a change to any of
    // the loops changes the total.
    for (int i = 0; i < 11; ++i) // a row of small notes, to make 60 texts
        Label(world, "note " + std::to_string(i), {-600.0f + 75.0f * static_cast<float>(i), -230, -1},
              {70, 20}, 14, ink);
}

} // namespace bench
