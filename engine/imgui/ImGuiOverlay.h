#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/Drawable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ImDrawData;

namespace engine
{

class Texture;

// The drawable that shows one ImGui frame (ImGuiLayer owns its object). SetDrawData copies
// ImGui's draw lists as triangles in pixels (x right, y down from the screen's upper-left
// corner), cut to each command's clip rectangle on the CPU, since draw commands carry no
// scissor. The object is placed so that one local unit is one pixel with y up: a pixel
// (x, y) is drawn at local (x, -y). Textures are the ImTextureID of each command, an
// engine::Texture kept alive by whoever gave it to ImGui (the font atlas: ImGuiLayer).
class ImGuiOverlay final : public Drawable
{
public:
    struct Vertex
    {
        Vec2 position{0.0f}; // pixels, y down
        Vec2 uv{0.0f};       // ImGui's, v down
        Color32 color{255, 255, 255, 255};
    };
    struct Run
    {
        const Texture* texture = nullptr;
        std::size_t firstVertex = 0; // three vertices per triangle
        std::size_t vertexCount = 0;
    };

    // Replaces the geometry with `data`'s; null clears it.
    void SetDrawData(const ImDrawData* data);
    void Clear();

    std::size_t TriangleCount() const { return vertices.size() / 3; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<Run>& Runs() const { return runs; }

    void Build(DrawBuilder& out) const override;

private:
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
};

} // namespace engine
