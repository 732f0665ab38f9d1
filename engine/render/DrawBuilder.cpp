/*
 * Appends geometry to a DrawList: vertices are moved to world space as they arrive, and triangles
 * extend the current pass's last command or open a new one. Both passes share the vertex and index
 * buffers, so a command can grow only while its indices end where the buffer ends. A mark records
 * the buffer lengths, from which a build can later be measured or taken back.
 */
#include "engine/render/DrawBuilder.h"

#include <algorithm>

namespace engine
{

void DrawBuilder::SetState(const DrawState& value)
{
    state = value;
}

std::uint32_t DrawBuilder::Vertices(std::span<const Vec2> points, std::span<const Vec2> uvs, Color32 color)
{
    const std::size_t first = list.vertices.size();
    // The shorter span decides: 5 points with 4 uvs give 4 vertices.
    const std::size_t count = std::min(points.size(), uvs.size());
    list.vertices.resize(first + count);
    DrawVertex* out = list.vertices.data() + first;
    const Vec3 m0(localToWorld[0]), m1(localToWorld[1]), m2(localToWorld[2]), m3(localToWorld[3]);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vec2 p = points[i];
        // Summed as Vertex sums it, z = 0 included, so that both give the same bits.
        out[i] = {(m0 * p.x + m1 * p.y) + (m2 * 0.0f + m3), uvs[i], uvs[i], color};
    }
    return static_cast<std::uint32_t>(first);
}

void DrawBuilder::Triangles(std::uint32_t first, std::span<const unsigned> corners)
{
    // An incomplete last triangle is dropped: 8 corners give 6 indices. With none left, the return
    // below keeps an empty command out of the list.
    const std::size_t count = corners.size() - corners.size() % 3;
    if (count == 0) return;
    auto& commands = Commands();
    const bool continues = !commands.empty() &&
                           commands.back().firstIndex + commands.back().indexCount == list.indices.size() &&
                           commands.back().state == state;
    if (!continues) commands.push_back({state, static_cast<std::uint32_t>(list.indices.size()), 0});
    const std::size_t at = list.indices.size();
    list.indices.resize(at + count);
    std::uint32_t* out = list.indices.data() + at;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = first + corners[i];
    commands.back().indexCount += static_cast<std::uint32_t>(count);
}

void DrawBuilder::Quad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Vec2 (&uv2)[4], Color32 color)
{
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex({corners[i], 0.0f}, uv[i], uv2[i], color);
    // With the corners in their documented order, both triangles wind the same way and share the
    // edge from 1 to 2.
    Triangle(v[0], v[1], v[2]);
    Triangle(v[3], v[2], v[1]);
}

void DrawBuilder::Rectangle(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color32 color)
{
    const Vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, lo.y}, {hi.x, hi.y}};
    const Vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}};
    static constexpr Vec2 unit[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    Quad(corners, uv, unit, color);
}

void DrawBuilder::Replay(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                         std::span<const Run> runs, const DrawState& endState)
{
    // Kept indices count from the build's own first vertex: with 100 vertices already in the list,
    // index 2 becomes 102. Positions are copied as they are, without localToWorld.
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.insert(list.vertices.end(), vertices.data(), vertices.data() + vertices.size());
    std::size_t at = 0;
    for (const Run& run : runs)
    {
        state = run.state;
        // Runs of 6 and 3 indices take 0..5 and 6..8 of the kept ones.
        Triangles(first, indices.subspan(at, run.count));
        at += run.count;
    }
    // The build may have set another state after its last triangle, so the last run's state is not
    // enough.
    state = endState;
}

void DrawBuilder::BeginItem(bool isMask)
{
    mask = isMask;
    // The transform starts over for each item, while the draw state carries over until SetState.
    localToWorld = Mat4(1.0f);
}

DrawBuilder::Mark DrawBuilder::GetMark() const
{
    const auto& commands = Commands();
    // The last command's length is kept as well, since later triangles can lengthen it without
    // changing the number of commands.
    return {list.vertices.size(), list.indices.size(), commands.size(),
            commands.empty() ? 0u : commands.back().indexCount};
}

void DrawBuilder::Rollback(const Mark& mark)
{
    // Needs the same pass as when the mark was taken, because the command count refers to one of
    // the two lists. The current state and transform are not restored.
    list.vertices.resize(mark.vertices);
    list.indices.resize(mark.indices);
    auto& commands = Commands();
    commands.resize(mark.commands);
    // If the command had 6 indices at the mark and has since grown to 12, it goes back to 6.
    if (!commands.empty()) commands.back().indexCount = mark.lastCount;
}

Aabb DrawBuilder::BoundsSince(const Mark& mark) const
{
    Aabb bounds;
    for (std::size_t i = mark.vertices; i < list.vertices.size(); ++i)
        bounds.Encapsulate(list.vertices[i].position);
    return bounds;
}

} // namespace engine
