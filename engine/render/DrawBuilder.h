#pragma once

#include "engine/render/Aabb.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>

namespace engine
{

// What a renderer writes its geometry into during the draw phase. Vertices are given in
// the renderer's local space and leave in world space; triangles with equal DrawState
// that follow each other are merged into one draw command.
class DrawBuilder final
{
public:
    explicit DrawBuilder(DrawList& target) : list(target) {}

    // The transform applied to the vertices that follow; the renderer system sets the
    // object's LocalToWorldMatrix before each renderer, which may replace it (world-space
    // particles pass the identity).
    void SetLocalToWorld(const Mat4& matrix) { localToWorld = matrix; }
    // The state of the triangles that follow.
    void SetState(const DrawState& state);

    // Returns the vertex's index for Triangle; indexes are consecutive. Inline, as renderers
    // call it for every corner of every glyph and sprite.
    std::uint32_t Vertex(Vec3 local, Vec2 uv, Vec2 uv2, Color32 color)
    {
        // The matrix times (local, 1), summed in the order glm sums it, without the w that is
        // dropped anyway.
        const Vec3 world = (Vec3(localToWorld[0]) * local.x + Vec3(localToWorld[1]) * local.y) +
                           (Vec3(localToWorld[2]) * local.z + Vec3(localToWorld[3]));
        list.vertices.push_back({world, uv, uv2, color});
        return static_cast<std::uint32_t>(list.vertices.size() - 1);
    }
    // The index the next Vertex() will return.
    std::uint32_t NextVertex() const { return static_cast<std::uint32_t>(list.vertices.size()); }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        auto& commands = Commands();
        // Equal state continues the last command while its indexes end where the new ones start.
        const bool continues =
            !commands.empty() &&
            commands.back().firstIndex + commands.back().indexCount == list.indices.size() &&
            commands.back().state == state;
        if (!continues) commands.push_back({state, static_cast<std::uint32_t>(list.indices.size()), 0});
        list.indices.push_back(a);
        list.indices.push_back(b);
        list.indices.push_back(c);
        commands.back().indexCount += 3;
    }
    // Many vertices at once, as Vertex would add them one by one: local points (z = 0) with
    // their uvs (uv2 = uv) and one colour. Returns the first one's index. For meshes, whose
    // vertices come by the hundred.
    std::uint32_t Vertices(std::span<const Vec2> points, std::span<const Vec2> uvs, Color32 color);
    // The triangles (a, b, c) of `corners` (three indexes each, offsets from `first`) in the
    // current state, as Triangle would add them one by one.
    void Triangles(std::uint32_t first, std::span<const unsigned> corners);
    // Corners lower-left, upper-left, lower-right, upper-right (z = 0, local), as
    // triangles (0, 1, 2) and (3, 2, 1); uv and uv2 given per corner in the same order.
    void Quad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], const Vec2 (&uv2)[4], Color32 color);
    // An axis-aligned quad from `lo` to `hi` with uv from `uvLo` to `uvHi` and uv2 0..1.
    void Rectangle(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color32 color);

    // World units per pixel of the camera being drawn (vertically); 0 when unknown.
    float UnitsPerPixel() const { return unitsPerPixel; }
    // What the camera being drawn can see, as a world-space box; empty when unknown. Renderers
    // of many separate parts (a tile map) may leave out the parts wholly outside it.
    const Aabb& ViewBox() const { return viewBox; }
    // The transform Vertex applies.
    const Mat4& LocalToWorld() const { return localToWorld; }

    // ---- for the renderer system ----
    // A run of triangles of one state: how many indices.
    struct Run
    {
        DrawState state;
        std::uint32_t count = 0;
    };
    // The state set last.
    const DrawState& State() const { return state; }
    // Writes triangles kept from an earlier build again, as that build wrote them: `vertices`
    // as they left (world space), `indices` relative to the first of them in `runs` of one state
    // each, merged into the commands as Triangle merges them; then sets `endState`.
    void Replay(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                std::span<const Run> runs, const DrawState& endState);
    void SetUnitsPerPixel(float value) { unitsPerPixel = value; }
    void SetViewBox(const Aabb& box) { viewBox = box; }
    struct Mark
    {
        std::size_t vertices = 0;
        std::size_t indices = 0;
        std::size_t commands = 0;
        std::uint32_t lastCount = 0;
    };
    // Routes the commands that follow to the mask pass or the colour pass.
    void BeginItem(bool mask);
    Mark GetMark() const;
    void Rollback(const Mark& mark);
    // World-space box of the vertices written since `mark`.
    Aabb BoundsSince(const Mark& mark) const;

private:
    std::vector<DrawCommand>& Commands() { return mask ? list.maskCommands : list.commands; }
    const std::vector<DrawCommand>& Commands() const { return mask ? list.maskCommands : list.commands; }

    DrawList& list;
    Mat4 localToWorld{1.0f};
    DrawState state;
    bool mask = false;
    float unitsPerPixel = 0.0f;
    Aabb viewBox;
};

} // namespace engine
