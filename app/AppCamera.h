#pragma once

#include "engine/core/Math.h"

namespace engine
{
class Camera;
class World;
} // namespace engine

namespace pelluvia
{

// The app's main camera, as the desktop start, the pixel tests and the drawing benchmarks make
// it: an object "Main Camera" tagged "MainCamera" at z = -1000 looking along +z, orthographic,
// with the screen centre at the scene origin, cleared to the app's paper colour. The screen's
// shorter side is `shorterSideUnits` scene units whatever its pixels, so the screens' fixed sizes
// (buttons, bars, fonts in scene units) look alike on a 640x360 window and a 2560x1440 one; at
// 1280x720 and 720x1280 one scene unit is one pixel.
class AppCamera final
{
public:
    AppCamera() = delete;

    // Scene units from the camera to z = 0: beyond the nearest overlay depth (the unsafe bands at
    // -980), so every layer is in front of the camera; pointer rays of 1010 units reach just past 0.
    static constexpr float distance = 1000.0f;
    // The farthest depth drawn: the backgrounds behind z = 0 and what lies a little behind them
    // show; what a screen moves "far behind" to put it out of sight does not (the hidden home
    // screen at +700, the difficulty selector at +1000), and pointer rays, which reach as far as
    // the camera sees, no longer find its buttons there.
    static constexpr float farthestShownDepth = 600.0f;
    static constexpr float farClip = distance + farthestShownDepth;
    static constexpr engine::Color backgroundColor{0.99f, 0.98f, 0.95f, 1.0f};
    // Scene units across the screen's shorter side.
    static constexpr float shorterSideUnits = 720.0f;

    // Scene units from the bottom to the top of a screen of `screenWidth` x `screenHeight`
    // pixels (each at least 1).
    static float SceneHeight(int screenWidth, int screenHeight);

    // Creates the camera's object at the root of `world` for a screen of `screenWidth` x
    // `screenHeight` pixels (each at least 1); the world owns it.
    static engine::Camera& Create(engine::World& world, int screenWidth, int screenHeight);
};

} // namespace pelluvia
