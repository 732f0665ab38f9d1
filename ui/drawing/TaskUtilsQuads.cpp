/*
 * Puts a textured, optionally round-cornered quad on an engine object and resizes such quads
 * later. CreateSpriteQuadRounded picks the object, builds its material and takes the geometry from
 * BuildSpriteQuadMesh, which can also be used alone when no object is wanted. No state is kept
 * between calls.
 */
#include "ui/drawing/TaskUtilsQuads.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <string>

namespace pelluvia
{

engine::Object* TaskUtilsQuads::CreateSpriteQuadRounded(std::shared_ptr<engine::Texture> texIn,
                                                        engine::Vec2 size, engine::Object* texSpr,
                                                        std::string_view customShader, float roundEdges)
{
    engine::World* world = engine::World::Current();
    // The current world matters just for creating an object, so a caller that passes texSpr gets
    // its quad even without one.
    if (!texSpr && !world) return nullptr;
    engine::Object& object = texSpr ? *texSpr : world->CreateObject("quadSprite");
    // An existing renderer is reused, so calling again on the same object replaces its material
    // and mesh instead of adding a second renderer.
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &object.AddComponent<engine::MeshRenderer>();
    std::string_view shader = customShader.empty() ? DefaultShader : customShader;
    if (!engine::Material::FindShader(shader))
    {
        engine::Log::Warning("Not find shader: " + std::string(shader) + "; " + std::string(DefaultShader) +
                             " is used instead.");
        shader = DefaultShader;
    }
    auto material = engine::Material::Create(shader);
    material->mainTexture = texIn ? std::move(texIn) : engine::Texture::Solid(2, 2, engine::Color{});
    material->mainTextureOffset = engine::Vec2(0.0f);
    renderer->material = std::move(material);
    renderer->mesh = BuildSpriteQuadMesh(size, roundEdges);
    return &object;
}

std::shared_ptr<engine::Mesh> TaskUtilsQuads::BuildSpriteQuadMesh(engine::Vec2 size, float roundEdges)
{
    // Zero or negative rounding takes the plain quad, the shape ResizeQuadMesh expects. Otherwise
    // roundEdges is a fraction: 0.5 on a 40 x 20 quad gives corners of radius 0.5 x 10 = 5.
    if (roundEdges <= 0.0f) return engine::Mesh::Quad(size.x, size.y);
    auto mesh = std::make_shared<engine::Mesh>();
    engine::RoundedQuadOptions options;
    options.rect = {0.0f, 0.0f, size.x, size.y};
    options.middleCenter = true;
    options.usePercentage = true;
    options.roundEdges = roundEdges;
    engine::Mesh::BuildRoundedQuad(*mesh, options);
    return mesh;
}

engine::Mesh& TaskUtilsQuads::ResizeQuadMesh(engine::Mesh& mesh, float width, float height)
{
    engine::Mesh::ResizeQuad(mesh, width, height);
    return mesh;
}

} // namespace pelluvia
