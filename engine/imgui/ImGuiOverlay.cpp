/*
 * Turns ImGui's indexed, scissored draw lists into a flat list of clipped triangles and replays
 * them into a DrawBuilder. SetDrawData does the costly part once per call: it resolves indices,
 * shifts positions to the display origin, clips on the CPU and groups triangles into runs by
 * texture. Build is const and merely walks the stored runs, so it can be repeated on the same
 * data. Runs index into the shared vertex list, so the two vectors must be changed together.
 */
#include "engine/imgui/ImGuiOverlay.h"

#include <imgui.h>

#include <algorithm>

namespace engine
{

namespace
{

// Edges relative to the display origin, in the same space as the shifted vertices: x0, y0 is the
// upper-left corner and x1, y1 the lower-right.
struct ClipRect
{
    float x0, y0, x1, y1;
};

// Interpolates position, uv and colour alike, so a vertex made by clipping looks just as the uncut
// triangle did at that point. Expects t between 0 and 1, which keeps each channel within a byte.
ImGuiOverlay::Vertex Lerp(const ImGuiOverlay::Vertex& a, const ImGuiOverlay::Vertex& b, float t)
{
    // Adding 0.5 before the truncating cast rounds to nearest: 10 to 21 at t = 0.5 gives 15.5 +
    // 0.5, stored as 16.
    const auto channel = [t](std::uint8_t p, std::uint8_t q)
    { return static_cast<std::uint8_t>(static_cast<float>(p) + (static_cast<float>(q) - p) * t + 0.5f); };
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            Color32{channel(a.color.r, b.color.r), channel(a.color.g, b.color.g),
                    channel(a.color.b, b.color.b), channel(a.color.a, b.color.a)}};
}

// Sutherland-Hodgman against one edge: keeps the side where inside(v) >= 0.
template <class Distance>
void ClipEdge(std::vector<ImGuiOverlay::Vertex>& polygon, std::vector<ImGuiOverlay::Vertex>& scratch,
              Distance distance)
{
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i)
    {
        const ImGuiOverlay::Vertex& a = polygon[i];
        // The modulo closes the outline by pairing the last vertex with the first. An empty
        // polygon skips the loop, so it is not a division by zero.
        const ImGuiOverlay::Vertex& b = polygon[(i + 1) % polygon.size()];
        const float da = distance(a), db = distance(b);
        if (da >= 0.0f) scratch.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1 the crossing
        // lies at t = 3 / 4 of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(Lerp(a, b, da / (da - db)));
    }
    // Swapping hands the result back in polygon and keeps both allocations for the next edge.
    polygon.swap(scratch);
}

// Unpacks the colour with red in the lowest byte: 0xFF0000FF becomes r 255, g 0, b 0, a 255.
ImGuiOverlay::Vertex FromImGui(const ImDrawVert& v)
{
    return {{v.pos.x, v.pos.y},
            {v.uv.x, v.uv.y},
            Color32{static_cast<std::uint8_t>(v.col & 0xFF), static_cast<std::uint8_t>((v.col >> 8) & 0xFF),
                    static_cast<std::uint8_t>((v.col >> 16) & 0xFF),
                    static_cast<std::uint8_t>((v.col >> 24) & 0xFF)}};
}

} // namespace

void ImGuiOverlay::Clear()
{
    vertices.clear();
    runs.clear();
}

void ImGuiOverlay::SetDrawData(const ImDrawData* data)
{
    // Clearing before the check means null or invalid data leaves an empty overlay, not the
    // previous frame.
    Clear();
    if (!data || !data->Valid) return;
    std::vector<Vertex> polygon, scratch;
    const ImVec2 origin = data->DisplayPos;
    for (int l = 0; l < data->CmdListsCount; ++l)
    {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& command : list.CmdBuffer)
        {
            if (command.UserCallback || command.ElemCount == 0) continue;
            const ClipRect clip{command.ClipRect.x - origin.x, command.ClipRect.y - origin.y,
                                command.ClipRect.z - origin.x, command.ClipRect.w - origin.y};
            if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) continue;
            const auto* texture = static_cast<const Texture*>(command.GetTexID());
            // Only neighbouring commands with equal textures share a run. Merging distant ones
            // would change the paint order, on which overlapping windows depend.
            if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, vertices.size(), 0});
            const std::size_t before = vertices.size();
            for (unsigned int e = 0; e + 3 <= command.ElemCount; e += 3)
            {
                Vertex corner[3];
                for (int k = 0; k < 3; ++k)
                {
                    // Both offsets belong to the command: with IdxOffset 6, e = 3 and k = 1 this
                    // reads IdxBuffer[10], and an index of 2 there with VtxOffset 100 means vertex
                    // 102.
                    const ImDrawIdx index = list.IdxBuffer[static_cast<int>(command.IdxOffset + e) + k];
                    corner[k] = FromImGui(list.VtxBuffer[static_cast<int>(command.VtxOffset + index)]);
                    corner[k].position -= Vec2(origin.x, origin.y);
                }
                // The triangle's bounding box settles the common cases, wholly outside or wholly
                // inside, without running the clipper.
                float x0 = corner[0].position.x, x1 = x0, y0 = corner[0].position.y, y1 = y0;
                for (const Vertex& v : corner)
                {
                    x0 = std::min(x0, v.position.x);
                    x1 = std::max(x1, v.position.x);
                    y0 = std::min(y0, v.position.y);
                    y1 = std::max(y1, v.position.y);
                }
                if (x1 <= clip.x0 || x0 >= clip.x1 || y1 <= clip.y0 || y0 >= clip.y1) continue;
                if (x0 >= clip.x0 && x1 <= clip.x1 && y0 >= clip.y0 && y1 <= clip.y1)
                {
                    vertices.insert(vertices.end(), corner, corner + 3);
                    continue;
                }
                polygon.assign(corner, corner + 3);
                ClipEdge(polygon, scratch, [&](const Vertex& v) { return v.position.x - clip.x0; });
                ClipEdge(polygon, scratch, [&](const Vertex& v) { return clip.x1 - v.position.x; });
                ClipEdge(polygon, scratch, [&](const Vertex& v) { return v.position.y - clip.y0; });
                ClipEdge(polygon, scratch, [&](const Vertex& v) { return clip.y1 - v.position.y; });
                // Clipping a triangle by straight edges leaves a convex polygon, so a fan from
                // vertex 0 covers it. Five vertices give (0,1,2), (0,2,3) and (0,3,4); fewer than
                // three give nothing.
                for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
                {
                    vertices.push_back(polygon[0]);
                    vertices.push_back(polygon[i]);
                    vertices.push_back(polygon[i + 1]);
                }
            }
            runs.back().vertexCount += vertices.size() - before;
        }
    }
    // Runs whose triangles were all clipped away go last, since runs.back() must stay valid while
    // commands are being added. The firstVertex of the others is unaffected because an empty run
    // owns no vertices.
    std::erase_if(runs, [](const Run& run) { return run.vertexCount == 0; });
}

void ImGuiOverlay::Build(DrawBuilder& out) const
{
    for (const Run& run : runs)
    {
        DrawState state;
        state.texture = run.texture;
        out.SetState(state);
        // Steps by whole triangles; vertices are emitted per corner and not shared, as clipping
        // has already expanded the indices.
        for (std::size_t i = run.firstVertex; i + 2 < run.firstVertex + run.vertexCount; i += 3)
        {
            std::uint32_t index[3];
            for (int k = 0; k < 3; ++k)
            {
                const Vertex& v = vertices[i + static_cast<std::size_t>(k)];
                // Engine textures run bottom-up; ImGui's v runs down from the top.
                index[k] = out.Vertex({v.position.x, -v.position.y, 0.0f}, {v.uv.x, 1.0f - v.uv.y},
                                      {0.0f, 0.0f}, v.color);
            }
            out.Triangle(index[0], index[1], index[2]);
        }
    }
}

} // namespace engine
