#pragma once

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include <vector>

namespace test
{

// The drawing-order fixture: a 320 x 240 screen with one camera at one unit per pixel
// (world (x, y) is pixel (x + 160, y + 120)); a scroll view of six rows at z -1, each a
// green plate with a blue text of full blocks just in front of it, whose viewport
// (y -60..60) is bounded by depth masks above and below; a bubble in a canvas
// sorted above the rows although it lies behind them (z 0); and a tile turned 180 degrees
// about y whose back (yellow left half, magenta right half) faces the camera.
struct FixtureScene
{
    static constexpr int width = 320;
    static constexpr int height = 240;
    static constexpr engine::Color background{0.1f, 0.1f, 0.1f, 1.0f};
    static constexpr engine::Color rowColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color bubbleColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color textColor{0.0f, 0.0f, 1.0f, 1.0f};

    explicit FixtureScene(engine::World& world);

    engine::Object* camera = nullptr;
    std::vector<engine::Object*> rows;  // top to bottom, at y 90, 50, 10, -30, -70, -110
    std::vector<engine::Object*> texts; // one per row, centred on it
    engine::Object* topMask = nullptr;
    engine::Object* bottomMask = nullptr;
    engine::Object* bubble = nullptr;
    engine::Object* tile = nullptr;
    engine::Object* tileFront = nullptr;
    engine::Object* tileBack = nullptr;

    // Pixel of a world point.
    static engine::Vec2 Pixel(float x, float y) { return {x + width / 2.0f, y + height / 2.0f}; }
};

} // namespace test
