/*
 * Draws a test's world in a hidden OpenGL window on a shared Xvfb display and hands back its
 * pixels. Open must succeed before anything can be read; when it fails, skipReason says why. At,
 * Pixel and Save all go through Frame, which keeps one capture per frame number. The loaders need
 * only the driver's world and report a missing file as a test failure.
 */
#include "tests/support/app/PixelShot.h"

#include "tests/support/XvfbDisplay.h"

#include "app/AppCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/TextSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test
{
namespace
{
// One server for the whole test process: starting one takes longer than most tests.
XvfbDisplay& Display(std::string& error)
{
    static XvfbDisplay display;
    // Runs once per process: a failed start is not tried again, and each later call reports the
    // same error.
    static const bool started = display.Start();
    if (!started) error = "no X display could be started: " + display.Error();
    return display;
}
} // namespace

// driver is initialised from ownDriver, so ownDriver must be declared before it in the class.
PixelShot::PixelShot() : ownDriver(std::make_unique<FrameDriver>()), driver(ownDriver.get())
{
}

PixelShot::PixelShot(FrameDriver& worldDriver) : driver(&worldDriver)
{
}

PixelShot::~PixelShot() = default;

bool PixelShot::Open(int width, int height)
{
    // Comes before the backend, which needs the DISPLAY that starting the server sets.
    const XvfbDisplay& display = Display(skipReason);
    if (!skipReason.empty()) return false;
    auto backend =
        engine::GlBackend::Create({width, height, "Pelluvia", engine::WindowOptions::Mode::Hidden});
    if (!backend)
    {
        skipReason = "no OpenGL 3.3 context on " + display.Display();
        return false;
    }
    engine::World& world = driver->world;
    world.GetScreen().width = width;
    world.GetScreen().height = height;
    world.GetOrAddSystem<engine::Resources>();
    world.GetOrAddSystem<engine::TextSystem>();
    renderer = &world.AddSystem<engine::Renderer>(world, std::move(backend));
    // Tests read pixels far less often than they step frames; every read draws the frame as it
    // stands, so only the frames nobody reads go undrawn.
    renderer->SetScreenDrawInterval(8);

    camera = &pelluvia::AppCamera::Create(world, width, height);
    return true;
}

const engine::Texture* PixelShot::Frame()
{
    if (!renderer) return nullptr;
    const std::int64_t current = driver->world.GetTime().frameCount;
    // No frame has been stepped yet, so there is nothing to show.
    if (current == 0) return nullptr;
    // Reads within one frame share a capture, so a change to the world shows only after another
    // step. A new capture replaces the old one, so don't keep the returned pointer across frames.
    if (!frame || frameOfCapture != current)
    {
        frame = renderer->CaptureScreen();
        frameOfCapture = current;
    }
    return frame.get();
}

engine::Color32 PixelShot::At(engine::Vec2 world)
{
    if (!camera) return {};
    const engine::Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    // Floor, not a bare cast: -0.3 becomes -1 and counts as outside, where a cast would give 0 and
    // read the edge pixel.
    return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

engine::Color32 PixelShot::Pixel(int x, int y)
{
    const engine::Texture* shot = Frame();
    // No frame or a point outside it gives a default colour, not a test failure.
    if (!shot || x < 0 || y < 0 || x >= shot->Width() || y >= shot->Height()) return {};
    return shot->GetPixel32(x, y);
}

std::filesystem::path PixelShot::Save(std::string_view name)
{
    const engine::Texture* shot = Frame();
    EXPECT_NE(shot, nullptr) << "no frame drawn yet to save as " << name;
    if (!shot) return {};
    // Places the output beside the test binary, whatever the working folder is.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path file = exe.parent_path() / "test-output" / name;
    // Appended, not set as the extension, so "v1.2" becomes "v1.2.png" and not "v1.png".
    file += ".png";
    const bool written = engine::ImageCodec::SavePng(*shot, file);
    EXPECT_TRUE(written) << file;
    return written ? file : std::filesystem::path{};
}

std::shared_ptr<engine::Texture> PixelShot::LoadTexture(std::string_view path)
{
    const auto& resources = driver->world.GetOrAddSystem<engine::Resources>();
    std::shared_ptr<engine::Texture> texture;
    if (const auto bytes = resources.LoadBytes(path, {".png", ".jpg", ".jpeg"}))
        texture = engine::ImageCodec::Decode(*bytes, path);
    EXPECT_NE(texture, nullptr) << "no picture " << path << " under " << resources.Root();
    return texture;
}

std::shared_ptr<engine::SpriteCollection> PixelShot::LoadCollection(std::string_view name)
{
    const std::string path = "Collections/" + std::string(name);
    const auto& resources = driver->world.GetOrAddSystem<engine::Resources>();
    const auto json = resources.LoadText(path);
    EXPECT_TRUE(json.has_value()) << "no description " << path << ".json under " << resources.Root();
    // Loaded even when the description is missing, so one run reports both absent files.
    auto atlas = LoadTexture(path);
    if (!json || !atlas) return nullptr;
    auto collection = engine::SpriteCollection::FromJson(*json, {std::move(atlas)});
    EXPECT_NE(collection, nullptr) << path;
    return collection;
}

} // namespace test
