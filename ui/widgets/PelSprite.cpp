/*
 * Builds and maintains a picture object that is either a collection sprite or a textured quad;
 * isFromAtlas picks the branch, and the renderer getters give null for the other kind. The
 * factories create the object in the current world, set up its renderer, then call SetUpColliders,
 * which ends in SetSize. SetSize is the one place where the recorded size, the drawn shape and the
 * colliders are brought into line, so the anchor, rounding and kind must be set before it runs.
 * Later changes of colour, texture or alpha go through the same getters and do nothing on the
 * wrong kind.
 */
#include "ui/widgets/PelSprite.h"

#include "ui/drawing/TaskUtilsQuads.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <optional>

namespace pelluvia
{
namespace
{
// Null stands for an empty path, a missing resource and bytes that do not decode alike; callers
// that need to tell these apart must look at the path themselves.
std::shared_ptr<engine::Texture> LoadTexture(engine::World& world, std::string_view path)
{
    if (path.empty()) return nullptr;
    auto& resources = world.GetOrAddSystem<engine::Resources>();
    if (const auto bytes = resources.LoadBytes(path, {".png", ".jpg", ".jpeg"}))
        if (auto texture = engine::ImageCodec::Decode(*bytes)) return texture;
    return nullptr;
}

std::shared_ptr<engine::Texture> White()
{
    return engine::Texture::Solid(2, 2, engine::Color{});
}
} // namespace

PelSprite* PelSprite::CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::string_view textureResurcePath, bool isCollider3d,
                                              bool isCollider2d, engine::Vec4, float roundEdges,
                                              engine::Anchor, bool)
{
    engine::World* world = engine::World::Current();
    // Without a current world nothing is created, so callers must be ready for a null result.
    if (!world) return nullptr;
    std::shared_ptr<engine::Texture> texture = LoadTexture(*world, textureResurcePath);
    // An empty path is a request for a plain quad and stays silent; only a named texture that
    // failed to load is logged.
    if (!texture && !textureResurcePath.empty())
        engine::Log::Warning("PelSprite: no texture resource \"" + std::string(textureResurcePath) +
                             "\"; drawn plain.");
    return CreateSpriteFromTexture(std::move(name), parentTrf, size, std::move(texture), isCollider3d,
                                   isCollider2d, roundEdges);
}

PelSprite* PelSprite::CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::shared_ptr<engine::Texture> texture, bool isCollider3d,
                                              bool isCollider2d, float roundEdges)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(name.empty() ? "PelSpriteObj" : std::move(name), parentTrf);
    auto& sprite = object.AddComponent<PelSprite>();
    sprite.CreateSprite(std::move(texture), parentTrf, size, isCollider3d, isCollider2d, roundEdges);
    return &sprite;
}

PelSprite* PelSprite::CreateSpriteFromCollection(std::string name, engine::Object* parentTrf,
                                                 engine::Vec2 size, std::string_view collectionName,
                                                 std::string_view textureName, bool isCollider3d,
                                                 bool isCollider2d, float, float sprScale,
                                                 engine::Anchor anchor, bool originalProportion)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(std::move(name), parentTrf);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    std::shared_ptr<engine::Sprite> picture =
        WidgetParts::CollectionSprite(*world, collectionName, textureName, anchor);
    if (!picture) picture = engine::Sprite::Create(White(), engine::AnchorPivot(anchor));
    auto& sprite = object.AddComponent<PelSprite>();
    sprite.isFromAtlas = true;
    sprite.anchor = anchor;
    sprite.collectionName = std::string(collectionName);
    // A zero or negative scale falls back to 1, so the border scale is positive.
    sprite.sprScale = sprScale > 0.0f ? sprScale : 1.0f;
    engine::Vec2 drawn = size;
    if (originalProportion && size.y == 0.0f)
    {
        const engine::Rect rect = picture->PixelRect();
        // The height follows the picture's pixel rectangle: a 200 x 50 picture asked for at width
        // 8 and height 0 is drawn 8 x 2. A rectangle without width is skipped to avoid dividing by
        // zero.
        if (rect.width > 0.0f) drawn.y = size.x * rect.height / rect.width;
    }
    renderer.SetSprite(std::move(picture));
    // The drawn size is recorded for the moment because SetUpColliders sizes the renderer and the
    // boxes from this field; with the asked size, a zero height would flatten them.
    sprite.size = drawn;
    // The sprite scale shrinks or grows the picture's border inside the asked rectangle.
    renderer.size = drawn;
    renderer.borderScale = sprite.sprScale;
    sprite.SetUpColliders(isCollider3d, isCollider2d);
    // The size asked for is what the sprite records, also when the height followed the picture.
    sprite.size = size;
    return &sprite;
}

void PelSprite::CreateSprite(std::shared_ptr<engine::Texture> texture, engine::Object* parentTrf,
                             engine::Vec2 value, bool isCollider3d, bool isCollider2d, float roundness,
                             std::string_view customShader)
{
    engine::Object& object = GetObject();
    if (object.Parent() != parentTrf) object.SetParent(parentTrf, false);
    object.SetLocalPosition(engine::Vec3(0.0f));
    if (texture && texture->Width() > 0 && texture->Height() > 0)
    {
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        // For a 200 x 100 texture the aspect is 2, so (0, 3) becomes (6, 3) and (4, 0) becomes (4,
        // 2). If both are zero they stay zero, and without a texture a zero side is kept.
        if (value.x == 0.0f) value.x = value.y * aspect;
        if (value.y == 0.0f) value.y = value.x / aspect;
    }
    // These fields are set before the colliders because SetSize reads them: the cleared
    // isFromAtlas leads it to the quad, and the centred anchor puts the boxes around the origin.
    size = value;
    isFromAtlas = false;
    anchor = engine::Anchor::MiddleCenter;
    roundEdges = roundness;
    TaskUtilsQuads::CreateSpriteQuadRounded(std::move(texture), value, &object, customShader, roundEdges);
    SetUpColliders(isCollider3d, isCollider2d);
}

// Records which colliders are wanted, reuses boxes already on the object and adds those lacking.
// Each path ends in SetSize, which gives the boxes their dimensions.
void PelSprite::SetUpColliders(bool isCollider3d, bool isCollider2d)
{
    engine::Object& object = GetObject();
    hasCollider3d = isCollider3d;
    hasCollider2d = isCollider2d;
    if (isCollider3d)
    {
        auto* box = object.GetComponent<engine::BoxCollider>();
        collider3d = box ? box : &object.AddComponent<engine::BoxCollider>();
    }
    if (!isCollider2d)
    {
        // A 2D box already on the object, for example from a template, is removed when none is
        // wanted.
        if (auto* box2d = object.GetComponent<engine::BoxCollider2D>()) GetWorld().DestroyImmediate(*box2d);
        SetSize(size);
        return;
    }
    if (isCollider3d)
    {
        // Collider2d looks this child up by the same name when its handle is empty, so the suffix
        // must stay equal in both places.
        engine::Object& child = GetWorld().CreateObject(object.Name() + "Prot2d", &object);
        child.SetLocalPosition(engine::Vec3(0.0f));
        collider2d = &child.AddComponent<engine::BoxCollider2D>();
    }
    else
    {
        auto* box2d = object.GetComponent<engine::BoxCollider2D>();
        collider2d = box2d ? box2d : &object.AddComponent<engine::BoxCollider2D>();
    }
    SetSize(size);
}

engine::SpriteRenderer* PelSprite::Renderer() const
{
    return GetObject().GetComponent<engine::SpriteRenderer>();
}

engine::SpriteRenderer* PelSprite::SprRenderer() const
{
    return isFromAtlas ? Renderer() : nullptr;
}

engine::MeshRenderer* PelSprite::QuadRenderer() const
{
    return isFromAtlas ? nullptr : GetObject().GetComponent<engine::MeshRenderer>();
}

engine::Material* PelSprite::QuadMaterial() const
{
    const engine::MeshRenderer* renderer = QuadRenderer();
    return renderer ? renderer->material.get() : nullptr;
}

// The copied handles would still lead to the original's colliders and fade, so resizing or fading
// the copy would touch the original. They are emptied here, while the hasCollider flags are kept
// and let the getters find the copy's own boxes.
std::unique_ptr<engine::Component> PelSprite::Clone() const
{
    std::unique_ptr<engine::Component> copy = Cloneable::Clone();
    auto& sprite = static_cast<PelSprite&>(*copy);
    sprite.collider3d = {};
    sprite.collider2d = {};
    sprite.fadeTw = {};
    return copy;
}

engine::BoxCollider* PelSprite::Collider3d() const
{
    if (engine::BoxCollider* box = collider3d.Get()) return box;
    // The fallback search runs only if a box was asked for, so a box that something else put on
    // the object is not taken over.
    return hasCollider3d ? GetObject().GetComponent<engine::BoxCollider>() : nullptr;
}

engine::BoxCollider2D* PelSprite::Collider2d() const
{
    if (engine::BoxCollider2D* box = collider2d.Get()) return box;
    if (!hasCollider2d) return nullptr;
    // With both kinds the 2D box lies on the child made for it.
    if (hasCollider3d)
    {
        const engine::Object* child = GetObject().FindChild(GetObject().Name() + "Prot2d");
        return child ? child->GetComponent<engine::BoxCollider2D>() : nullptr;
    }
    return GetObject().GetComponent<engine::BoxCollider2D>();
}

engine::Color PelSprite::Color() const
{
    if (const engine::SpriteRenderer* renderer = SprRenderer()) return renderer->color;
    if (const engine::MeshRenderer* quad = QuadRenderer()) return quad->GetColor();
    return engine::Color{};
}

void PelSprite::SetColor(const engine::Color& color)
{
    // At most one of the two getters returns a renderer, so only one branch takes effect.
    if (engine::SpriteRenderer* renderer = SprRenderer()) renderer->color = color;
    if (engine::MeshRenderer* quad = QuadRenderer()) quad->SetColor(color);
}

void PelSprite::SetSize(engine::Vec2 value)
{
    size = value;
    if (engine::SpriteRenderer* renderer = SprRenderer()) renderer->size = value;
    if (engine::MeshRenderer* quad = QuadRenderer(); quad && quad->mesh)
    {
        // Rounded corners are sized from the shorter side, so stretching the old vertices would
        // distort them; the mesh is built anew. A square-cornered quad only needs its existing
        // mesh resized.
        if (roundEdges > 0.0f)
            quad->mesh = TaskUtilsQuads::BuildSpriteQuadMesh(value, roundEdges);
        else
            TaskUtilsQuads::ResizeQuadMesh(*quad->mesh, value.x, value.y);
    }
    // Colliders cover the drawn rectangle, which the anchor places around the origin.
    const engine::Vec2 centre = (engine::Vec2(0.5f) - engine::AnchorPivot(anchor)) * value;
    if (auto* box = Collider3d())
    {
        box->size = {value.x, value.y, 0.0f};
        box->center = {centre.x, centre.y, 0.0f};
    }
    if (auto* box2d = Collider2d())
    {
        box2d->size = value;
        box2d->offset = centre;
    }
}

void PelSprite::FlipX(bool value)
{
    if (engine::SpriteRenderer* renderer = Renderer(); renderer && isFromAtlas) renderer->flipX = value;
}

void PelSprite::FlipY(bool value)
{
    if (engine::SpriteRenderer* renderer = Renderer(); renderer && isFromAtlas) renderer->flipY = value;
}

void PelSprite::SetSprite(std::string_view name)
{
    if (!isFromAtlas) return;
    // The new name is looked up in the collection remembered at creation, so a sprite cannot
    // change collection this way.
    WidgetParts::SetCollectionSprite(*this, collectionName, name);
}

void PelSprite::SetSprite(int idx)
{
    if (engine::SpriteRenderer* renderer = Renderer(); renderer && isFromAtlas) renderer->SetSprite(idx);
}

engine::TweenHandle PelSprite::DoFade(float value, float duration, std::function<void()> callback)
{
    const float alpha = std::clamp(value, 0.0f, 1.0f);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (engine::SpriteRenderer* renderer = SprRenderer())
    {
        // The running fade must end before the alpha is set or a new fade starts, or two writers
        // would compete for the same alpha.
        tweens.Complete(*renderer, true);
        if (duration <= 0.0f)
        {
            renderer->color.a = alpha;
            if (callback) callback();
            return {};
        }
        fadeTw = tweens.Fade(*renderer, alpha, duration);
    }
    else if (engine::MeshRenderer* quad = QuadRenderer())
    {
        // Quads have no shortcut for a zero duration; the tween is created in any case and
        // delivers the callback.
        fadeTw.Complete(true);
        fadeTw = tweens.Fade(*quad, alpha, duration);
    }
    else
    {
        // With no renderer there is nothing to fade: the handle is empty and the callback is not
        // called.
        return {};
    }
    if (callback) fadeTw.OnComplete(std::move(callback));
    return fadeTw;
}

void PelSprite::SetTilingTexture(std::shared_ptr<engine::Texture> tex, float scale)
{
    engine::Material* material = QuadMaterial();
    // The width is a divisor below, so a zero width leaves the material as it is.
    if (!material || !tex || size.x == 0.0f) return;
    // Tiling only repeats when the sampler wraps.
    tex->wrapMode = engine::WrapMode::Repeat;
    material->mainTexture = std::move(tex);
    // Scaling the second axis by height / width keeps the tiles' proportion: size (4, 2) with
    // scale 3 gives (3, 1.5).
    material->mainTextureScale = {scale, scale * size.y / size.x};
}

void PelSprite::SetTexture(std::string_view textureResurcePath)
{
    // Checked before loading, so a collection sprite neither reads the resource nor logs a
    // warning.
    if (!QuadMaterial()) return;
    std::shared_ptr<engine::Texture> texture = LoadTexture(GetWorld(), textureResurcePath);
    if (!texture)
    {
        engine::Log::Warning("There is no textureResurcePath = " + std::string(textureResurcePath));
        return;
    }
    SetTexture(std::move(texture));
}

void PelSprite::SetTexture(std::shared_ptr<engine::Texture> texture)
{
    engine::Material* material = QuadMaterial();
    if (!material || !texture) return;
    // Only the texture is swapped; the material and its texture scale stay, including a scale left
    // by SetTilingTexture.
    material->mainTexture = std::move(texture);
}

void PelSprite::SetMaterial(std::string_view materialResourcePath)
{
    engine::MeshRenderer* quad = QuadRenderer();
    if (!quad) return;
    const std::optional<std::string> text =
        GetWorld().GetOrAddSystem<engine::Resources>().LoadText(materialResourcePath);
    // Missing text and text that does not parse both end as null and share the warning below.
    std::shared_ptr<engine::Material> material = text ? engine::Material::Parse(*text) : nullptr;
    if (!material)
    {
        engine::Log::Warning("There is no materialResourcePath = " + std::string(materialResourcePath));
        return;
    }
    // The whole material is replaced, so a texture set earlier goes with the old one.
    quad->material = std::move(material);
}

} // namespace pelluvia
