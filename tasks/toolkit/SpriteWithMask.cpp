/*
 * Builds a textured quad drawn with the "SoftMask" shader and switches how much of its picture
 * shows. Creation runs along one path: the overload taking a resource path decodes the picture and
 * hands it to the texture overload, which makes the object, the quad, the requested colliders and
 * the component in that order. Mode and picture changes act on the material of the object's
 * MeshRenderer, which is looked up anew for each call, so they reach the drawing once the quad
 * exists.
 */
#include "tasks/toolkit/SpriteWithMask.h"

#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <string>

namespace pelluvia
{

// The result is null without a current world or when the quad cannot be built, so callers have to
// check it before use.
SpriteWithMask* SpriteWithMask::CreateSpriteFromTexture(std::string_view name, engine::Object* parentTrf,
                                                        engine::Vec2 size,
                                                        std::shared_ptr<engine::Texture> texture,
                                                        bool isCollider3d, bool isCollider2d, float,
                                                        float roundEdges, int, bool)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object =
        world->CreateObject(name.empty() ? std::string("PelSpriteObj") : std::string(name));
    if (!TaskUtils::CreateSpriteQuadRounded(std::move(texture), size, &object, "SoftMask", roundEdges))
        return nullptr;
    if (isCollider3d) object.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
    if (isCollider2d) object.AddComponent<engine::BoxCollider2D>().size = size;
    object.SetParent(parentTrf, false);
    auto& sprite = object.AddComponent<SpriteWithMask>();
    sprite.size = size;
    // Must follow the quad's creation: without its material this call would store the mode and
    // leave the shader values untouched.
    sprite.SetDisplayMode(DisplayMode::Full);
    return &sprite;
}

SpriteWithMask* SpriteWithMask::CreateSpriteFromTexture(std::string_view name, engine::Object* parentTrf,
                                                        engine::Vec2 size,
                                                        std::string_view textureResurcePath,
                                                        bool isCollider3d, bool isCollider2d, float border,
                                                        float roundEdges, int anchor)
{
    // Stays null when the world or the file is missing, and the quad is then built without a
    // picture instead of the call failing.
    std::shared_ptr<engine::Texture> texture;
    if (engine::World* world = engine::World::Current())
        if (const auto bytes =
                world->GetOrAddSystem<engine::Resources>().LoadBytes(textureResurcePath, {".png", ".jpg"}))
            texture = engine::ImageCodec::Decode(*bytes);
    return CreateSpriteFromTexture(name, parentTrf, size, std::move(texture), isCollider3d, isCollider2d,
                                   border, roundEdges, anchor, false);
}

std::shared_ptr<engine::Texture> SpriteWithMask::LoadTexture(std::string_view textureResurcePath)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto bytes = world->GetOrAddSystem<engine::Resources>().LoadBytes(textureResurcePath, {".png", ".jpg"});
    if (!bytes) return nullptr;
    // The bytes move into a shared buffer so that the texture can keep them for a later decode.
    return engine::ImageCodec::DecodeDrawnOnly(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), textureResurcePath);
}

void SpriteWithMask::SetTexture(std::string_view textureResurcePath)
{
    SetTexture(LoadTexture(textureResurcePath));
}

std::shared_ptr<engine::Material> SpriteWithMask::Material() const
{
    const auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->material : nullptr;
}

void SpriteWithMask::SetDisplayMode(DisplayMode mode)
{
    // Without a material the switch is skipped but the mode is still recorded, so
    // CurrentDisplayMode tells what was last asked for, not what is drawn.
    if (const std::shared_ptr<engine::Material> material = Material()) switch (mode)
        {
        case DisplayMode::Hidden:
            material->SetVector("_AlphaUV", engine::Vec4(0.0f));
            material->SetVector("_Max", engine::Vec4(0.0f));
            break;
        case DisplayMode::Half:
            material->SetVector("_AlphaUV", {0.73f, 0.0f, 0.0f, 0.0f});
            material->SetVector("_Max", {1.0f, 1.0f, 0.0f, 0.0f});
            break;
        default:
            material->SetVector("_AlphaUV", {10.0f, 0.0f, 0.0f, 0.0f});
            material->SetVector("_Max", {1.0f, 1.0f, 0.0f, 0.0f});
            break;
        }
    _displayMode = mode;
}

void SpriteWithMask::SetTexture(std::shared_ptr<engine::Texture> texture)
{
    // A null texture turns into a 2 x 2 white one, which gives the material something to sample.
    // Without a material the call does nothing.
    if (const std::shared_ptr<engine::Material> material = Material())
        material->mainTexture =
            texture ? std::move(texture) : TaskUtils::CreateTexture2x2({1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace pelluvia
