#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace engine
{

class Texture;

// One vertex as back ends receive it: world-space position, texture coordinates, the
// quad-local coordinate uv2 (0..1 across a sprite; shader effects read it) and the final
// tint.
struct DrawVertex
{
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec2 uv2{0.0f};
    Color32 color{255, 255, 255, 255};

    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// Everything a run of triangles shares. Texture pointers are valid for the frame being
// drawn only; null draws white.
struct DrawState
{
    ShaderKind shader = ShaderKind::Default;
    BlendMode blend = BlendMode::Alpha;
    const Texture* texture = nullptr;
    const Texture* maskTexture = nullptr;
    Vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f}; // uv * xy + zw
    Vec4 params{0.0f};                        // per shader, see DrawState::FromMaterial

    friend bool operator==(const DrawState&, const DrawState&) = default;

    // The material's shader, blend, textures, tiling and properties; `texture`, when given,
    // replaces the material's main texture (a sprite's atlas).
    static DrawState FromMaterial(const Material* material, const Texture* texture = nullptr);
};

struct DrawCommand
{
    DrawState state;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// A frame's geometry for one camera: masks (drawn first, depth only) and the sorted
// colour pass, sharing one vertex and index buffer.
struct DrawList
{
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> maskCommands;
    std::vector<DrawCommand> commands;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        maskCommands.clear();
        commands.clear();
    }

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

} // namespace engine
