#pragma once

#include "tests/support/FrameDriver.h"

#include "engine/core/Math.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Camera;
class Renderer;
class SpriteCollection;
class Texture;
} // namespace engine

namespace test
{

// Real pixels of app screens: a hidden OpenGL window (Mesa under a private Xvfb) drawing a
// world on the fake clock, with the app's main camera (pelluvia::AppCamera: the shorter side 720
// world units, so one unit per pixel at 1280x720 and 720x1280, the screen centre at the origin,
// the app's background colour) and the app's
// resources (engine::Resources on resources/, system fonts through the TextSystem), so widgets
// built on the world's objects look as they do in the app.
//
//   test::PixelShot shot;
//   if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
//   ... build objects in shot.World() (it is World::Current() too) ...
//   shot.Steps(3);
//   EXPECT_EQ(shot.At({0, 0}), expected);
//   shot.Save("my_screen"); // <build folder>/test-output/my_screen.png
//
// The renderer does not redraw a frame in which nothing drawn changed, and leaves most changed
// frames undrawn until a read; Frame(), At() and Save() read the screen as it stands.
//
// The Xvfb server starts at the first Open() of the process and lives until the process ends
// (one test process is one test under CTest). A shot draws its own FrameDriver's world, or the
// one it is given, which must outlive it. Main thread only.
class PixelShot final
{
public:
    // The app's window size in pixels when none is asked for (the desktop build's default).
    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 720;

    PixelShot();
    // Draws `driver`'s world; for fixtures that already have one.
    explicit PixelShot(FrameDriver& driver);
    ~PixelShot();
    PixelShot(const PixelShot&) = delete;
    PixelShot& operator=(const PixelShot&) = delete;

    // Starts the display, opens the window of width x height pixels and adds the renderer,
    // the resources and the main camera to the world. False, with SkipReason(), when no
    // display or no OpenGL 3.3 context can be had: the test should skip.
    bool Open(int width = designWidth, int height = designHeight);
    const std::string& SkipReason() const { return skipReason; }

    engine::World& World() { return driver->world; }
    FrameDriver& Driver() { return *driver; }
    engine::Camera& Camera() { return *camera; }
    engine::Renderer& Renderer() { return *renderer; }

    // Runs `count` frames of `seconds` each on the fake clock; every eighth changed frame is
    // drawn, and any read of the pixels draws the frame first if it was not.
    void Steps(int count, double seconds = 1.0 / 60.0) { driver->Steps(count, seconds); }

    // The last frame drawn (rows bottom-up), read once per frame; nullptr before the first.
    const engine::Texture* Frame();
    // The last frame's pixel under a world point (z ignored), transparent black outside.
    engine::Color32 At(engine::Vec2 world);
    // The last frame's pixel at (x, y) pixels from the lower-left corner.
    engine::Color32 Pixel(int x, int y);

    // Writes the last frame to <build folder>/test-output/<name>.png (the test executable's
    // folder: build/ for `make test`) and returns its path; a failed write fails the test and
    // returns an empty path.
    std::filesystem::path Save(std::string_view name);

    // A picture of the app's resources by path without extension, as "Textures/star";
    // nullptr, failing the test, when it is missing or unreadable.
    std::shared_ptr<engine::Texture> LoadTexture(std::string_view path);
    // A sprite collection of resources/Collections by name, as "ButtonIconCollection";
    // nullptr, failing the test, when it is missing or unreadable.
    std::shared_ptr<engine::SpriteCollection> LoadCollection(std::string_view name);

private:
    std::unique_ptr<FrameDriver> ownDriver;
    FrameDriver* driver;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
    std::string skipReason;
    std::shared_ptr<engine::Texture> frame;
    std::int64_t frameOfCapture = -1;
};

} // namespace test
