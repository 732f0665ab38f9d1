/*
 * Narrows a draw command to the index runs that may land inside the scissor, by comparing bounding
 * boxes in pixels. Begin has to run first for a list and camera, since it projects the vertices
 * that Runs later looks up by index. In doubt the test keeps geometry, so a returned run may still
 * draw nothing.
 */
#include "engine/render/ScissorCull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// Pixels a triangle's box is widened by before it is tested, so that rounding in the
// driver's own transform never loses a pixel at the scissor's edge.
constexpr float margin = 1.0f;
} // namespace

void ScissorCull::Begin(const DrawList& list, const Mat4& viewProjection, const RectInt& viewport,
                        const RectInt& scissor)
{
    drawn = scissor;
    whole = scissor == viewport;
    if (whole) return;
    pixels.resize(list.vertices.size());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < list.vertices.size(); ++i)
    {
        const Vec4 clip = viewProjection * Vec4(list.vertices[i].position, 1.0f);
        // The negated comparison also catches a NaN w. Dividing by a zero or negative w would give
        // infinite or mirrored positions.
        if (!(clip.w > 0.0f))
        {
            pixels[i] = {nan, nan};
            continue;
        }
        pixels[i] = {static_cast<float>(viewport.x) +
                         (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.width),
                     static_cast<float>(viewport.y) +
                         (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.height)};
    }
}

bool ScissorCull::Touches(const DrawList& list, std::uint32_t first, std::uint32_t count) const
{
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    for (std::uint32_t i = first; i < first + count; ++i)
    {
        const std::uint32_t vertex = list.indices[i];
        // An index with no projected vertex cannot be judged, so its triangles are kept.
        if (vertex >= pixels.size()) return true;
        const Vec2 p = pixels[vertex];
        // NaN: a vertex the camera cannot place; the driver clips such a triangle itself.
        if (std::isnan(p.x)) return true;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // With drawn.x = 50, a box ending at 49.2 is kept (50.2 >= 50) and one ending at 48.5 is
    // dropped.
    return x1 + margin >= static_cast<float>(drawn.x) && x0 - margin <= static_cast<float>(drawn.XMax()) &&
           y1 + margin >= static_cast<float>(drawn.y) && y0 - margin <= static_cast<float>(drawn.YMax());
}

const std::vector<ScissorCull::Run>& ScissorCull::Runs(const DrawCommand& command, const DrawList& list)
{
    runs.clear();
    if (command.indexCount == 0 || (!whole && drawn.Empty())) return runs;
    if (whole || command.indexCount % 3 != 0)
    {
        runs.push_back({command.firstIndex, command.indexCount});
        return runs;
    }
    // 12 indices are tested as two sixes, 9 as three threes.
    const std::uint32_t unit = command.indexCount % 6 == 0 ? 6 : 3;
    const std::uint32_t end = command.firstIndex + command.indexCount;
    for (std::uint32_t at = command.firstIndex; at < end; at += unit)
    {
        if (!Touches(list, at, unit)) continue;
        // Joins neighbours to save draw calls: 18 indices from 0 give {0, 18}, or {0, 6} and {12,
        // 6} when the middle six miss.
        if (!runs.empty() && runs.back().first + runs.back().count == at)
            runs.back().count += unit;
        else
            runs.push_back({at, unit});
    }
    return runs;
}

} // namespace engine
