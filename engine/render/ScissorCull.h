#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RectInt.h"

#include <cstdint>
#include <vector>

namespace engine
{

// Which triangles of a camera's draw list can touch the part of its viewport a frame redraws.
// Mesa's software renderer transforms and sets up every triangle it is handed before the
// scissor throws it away, so a frame that redraws a small decoration would otherwise pay for
// the whole screen's geometry. Rectangles (commands whose index count is a multiple of six)
// are kept or left out as whole pairs of triangles, so that the driver still fills each as one
// rectangle. Holds only buffers it reuses from frame to frame.
class ScissorCull
{
public:
    // A run of a command's indices: its first index into the list's indices, and how many.
    struct Run
    {
        std::uint32_t first = 0;
        std::uint32_t count = 0;

        friend bool operator==(const Run&, const Run&) = default;
    };

    // Takes `list`'s vertices through `viewProjection` into pixels of `viewport` (lower-left
    // origin, as GL's); `scissor` is the part of the viewport that is drawn. When the scissor
    // holds the whole viewport nothing is computed and every command draws whole.
    void Begin(const DrawList& list, const Mat4& viewProjection, const RectInt& viewport,
               const RectInt& scissor);
    // The runs of `command`'s indices, in order, whose triangles may touch the scissor: empty
    // when none does. Valid until the next call. A triangle with a vertex at or behind the
    // camera's plane counts as touching it.
    const std::vector<Run>& Runs(const DrawCommand& command, const DrawList& list);

private:
    bool Touches(const DrawList& list, std::uint32_t first, std::uint32_t count) const;

    bool whole = true;
    RectInt drawn;
    // Per vertex of the list: its position in pixels; NaN where it cannot be placed.
    std::vector<Vec2> pixels;
    std::vector<Run> runs;
};

} // namespace engine
