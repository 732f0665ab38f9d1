#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{

// Regroups a camera's colour pass so that triangles of one draw state are drawn together
// wherever that cannot change a pixel: a renderer's triangles move back to the last earlier
// run of their state when nothing drawn in between overlaps them on screen. Renderers that
// overlap keep their order, so blending gives the same pixels with far fewer state changes
// and draw calls (texts among sprites, for one). Works on boxes in the camera's view plane,
// which map to screen rectangles under the engine's orthographic cameras. Main thread only;
// keeps its buffers between frames.
class DrawBatcher final
{
public:
    // What one renderer drew: its indices in the list (all within the colour pass) and the
    // box they cover, in view space x and y.
    struct Item
    {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        Vec2 lo{0.0f};
        Vec2 hi{0.0f};
    };

    // Rewrites list.commands and list.indices in the new order. `items` are in drawing order
    // and cover the colour commands' indices exactly; masks drawn in scene order must not be
    // among the commands (their depth writes order what follows).
    void Regroup(DrawList& list, std::span<const Item> items);

private:
    // A piece of one renderer's indices under one command's state.
    struct Piece
    {
        std::uint32_t command = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        Vec2 lo{0.0f};
        Vec2 hi{0.0f};
    };
    struct Run
    {
        std::uint32_t command = 0; // the state's first command
        Vec2 lo{0.0f};
        Vec2 hi{0.0f};
        std::vector<std::uint32_t> pieces;
    };

    // How far back a piece looks for its state, in runs and in pieces tested for overlap:
    // beyond that it starts a run of its own, which is always right, only slower to draw.
    static constexpr std::size_t maxRunsBack = 16;
    static constexpr std::size_t maxPiecesTested = 64;

    std::vector<Piece> pieces;
    std::vector<Run> runs;
    std::size_t runCount = 0;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
};

} // namespace engine
