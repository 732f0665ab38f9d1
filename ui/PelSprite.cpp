/*
 * Builds a textured quad from two parts on one object: the engine's sprite renderer, which draws,
 * and this component, which remembers size and anchor. The factory loads the texture, adds the
 * parts and the colliders, and hands the size to SetSize last. From then on SetSize keeps renderer
 * and colliders in step, while the colour lives in the renderer alone.
 */
#include "ui/PelSprite.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace pelluvia
{
namespace
{
std::shared_ptr<engine::Texture> LoadTexture(engine::World& world, std::string_view path)
{
    if (path.empty()) return engine::Texture::Solid(2, 2, engine::Color{});
    auto& resources = world.GetOrAddSystem<engine::Resources>();
    // Bytes that are found but do not decode end in the same warning and plain 2 x 2 texture as a
    // path without bytes.
    if (const auto bytes = resources.LoadBytes(path, {".png", ".jpg", ".jpeg"}))
        if (auto texture = engine::ImageCodec::Decode(*bytes)) return texture;
    engine::Log::Warning("PelSprite: no texture resource \"" + std::string(path) + "\"; drawn plain.");
    return engine::Texture::Solid(2, 2, engine::Color{});
}
} // namespace

PelSprite* PelSprite::CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::string_view textureResurcePath, bool isCollider3d,
                                              bool isCollider2d, engine::Vec4, bool, engine::Anchor anchor,
                                              bool)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(std::move(name), parentTrf);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    renderer.SetSprite(
        engine::Sprite::Create(LoadTexture(*world, textureResurcePath), engine::AnchorPivot(anchor)));
    auto& sprite = object.AddComponent<PelSprite>();
    // Stored before SetSize runs, which derives the collider centre from it.
    sprite.anchor = anchor;
    if (isCollider3d) object.AddComponent<engine::BoxCollider>();
    if (isCollider2d) object.AddComponent<engine::BoxCollider2D>();
    // Comes after the colliders are added, because SetSize only reaches those already on the
    // object.
    sprite.SetSize(size);
    return &sprite;
}

engine::SpriteRenderer* PelSprite::Renderer() const
{
    return GetObject().GetComponent<engine::SpriteRenderer>();
}

engine::Color PelSprite::Color() const
{
    const engine::SpriteRenderer* renderer = Renderer();
    return renderer ? renderer->color : engine::Color{};
}

void PelSprite::SetColor(const engine::Color& color)
{
    if (engine::SpriteRenderer* renderer = Renderer()) renderer->color = color;
}

void PelSprite::SetSize(engine::Vec2 value)
{
    size = value;
    if (engine::SpriteRenderer* renderer = Renderer()) renderer->size = value;
    // Colliders cover the drawn rectangle, which the anchor places around the origin.
    const engine::Vec2 centre = (engine::Vec2(0.5f) - engine::AnchorPivot(anchor)) * value;
    // A pivot of (0, 0) and a size of 4 x 2 give a centre of (2, 1); a pivot of (0.5, 0.5) gives
    // (0, 0).
    if (auto* box = GetObject().GetComponent<engine::BoxCollider>())
    {
        box->size = {value.x, value.y, 1.0f};
        box->center = {centre.x, centre.y, 0.0f};
    }
    if (auto* box2d = GetObject().GetComponent<engine::BoxCollider2D>())
    {
        box2d->size = value;
        box2d->offset = centre;
    }
}

} // namespace pelluvia
