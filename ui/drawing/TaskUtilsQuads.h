#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string_view>

namespace engine
{
class Mesh;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// The task toolkit's textured quads, needed by the sprite objects below the toolkit's layer.
// Meshes lie on z = 0 in the object's local space, centred on its origin, in scene units.
// Main thread only.
class TaskUtilsQuads final
{
public:
    TaskUtilsQuads() = delete;

    // The default shader of quads.
    static constexpr std::string_view DefaultShader = "UI/Default";

    // Gives texSpr (else a new object "quadSprite"; nullptr without a world) a mesh renderer
    // with a new material of customShader (DefaultShader when empty; an unknown name is warned
    // about with "Not find shader: " and DefaultShader is used), showing texIn (plain white when
    // null) at texture offset 0, on a quad of `size` whose corners are quarter circles of
    // roundEdges x half the shorter side when roundEdges > 0. Returns the object.
    static engine::Object* CreateSpriteQuadRounded(std::shared_ptr<engine::Texture> texIn, engine::Vec2 size,
                                                   engine::Object* texSpr = nullptr,
                                                   std::string_view customShader = {},
                                                   float roundEdges = 0.5f);
    // The rounded quad's mesh alone: `size` centred on the origin, corners as above, one-sided.
    static std::shared_ptr<engine::Mesh> BuildSpriteQuadMesh(engine::Vec2 size, float roundEdges);
    // Moves the four corners of a square-cornered quad to a centred width x height rectangle;
    // uvs and triangles stay, bounds and normals follow.
    static engine::Mesh& ResizeQuadMesh(engine::Mesh& mesh, float width, float height);
};

} // namespace pelluvia
