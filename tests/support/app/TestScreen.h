#pragma once

#include "engine/core/Math.h"

#include <array>

namespace engine
{
class Camera;
class World;
} // namespace engine

namespace test
{

class PixelShot;

// The app's 1280 x 720 screen as tests stand it, one world unit per pixel with the screen centre
// at the world origin, written into pelluvia::PelluviaController's metrics. Main thread only.
class TestScreen final
{
public:
    TestScreen() = delete;

    // The screen's size in pixels (the desktop build's default window, as PixelShot opens it).
    static constexpr float width = 1280.0f;
    static constexpr float height = 720.0f;

    // A screen without a window: creates the main camera's object "MainCamera" (tagged so) at the
    // root of `world`, which owns it, at z = -500 looking along +z, orthographic, far clip 1010;
    // makes it PelluviaController's main camera and sets the screen size and the padding unit
    // (`padding` in pixels). Returns the camera.
    static engine::Camera& AddHeadlessCamera(engine::World& world, float padding);

    // The screen metrics of a window of `window` pixels, as the app measures them: its size, the
    // padding unit 1.25 % of the height and the whole window safe. Leaves the camera as it is.
    static void UseMetrics(engine::Vec2 window);

    // A window of the desktop default's shape and one turned upright, in scene units, for
    // layouts that must hold in both; UseOrientation sets its metrics and whether it is
    // landscape.
    struct Orientation
    {
        const char* name;
        engine::Vec2 size;
        bool landscape;
    };
    static const std::array<Orientation, 2>& LandscapeAndPortrait();
    static void UseOrientation(const Orientation& orientation);

    // The metrics of `shot`'s window (of any size it was opened at), as the app has them on that
    // window: its camera as the main camera, the padding unit 1.25 % of the height, the whole
    // window safe, and an "Objects" root (the root every screen is built under) in its world.
    static void UseWindow(PixelShot& shot);

    // The pointer position over a world point, in pixels from the lower-left corner as
    // engine::Input takes it.
    static engine::Vec2 Pixel(engine::Vec2 world)
    {
        return {world.x + width / 2.0f, world.y + height / 2.0f};
    }
};

} // namespace test
