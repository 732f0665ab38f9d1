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
// one scene unit per screen pixel at a screen `screenHeight` pixels high (orthographic size =
// height / 2, so the screen centre is the scene origin), cleared to the app's paper colour.
class AppCamera final
{
public:
    AppCamera() = delete;

    // Scene units from the camera to z = 0: beyond the nearest overlay depth (the unsafe bands at
    // -980), so every layer is in front of the camera; pointer rays of 1010 units reach just past 0.
    static constexpr float distance = 1000.0f;
    // Far enough for the layers behind z = 0 (the hidden home screen and backgrounds at up to +1000).
    static constexpr float farClip = 2000.0f;
    static constexpr engine::Color backgroundColor{0.99f, 0.98f, 0.95f, 1.0f};

    // Creates the camera's object at the root of `world`; the world owns it. `screenHeight` in
    // pixels, at least 1.
    static engine::Camera& Create(engine::World& world, int screenHeight);
};

} // namespace pelluvia
