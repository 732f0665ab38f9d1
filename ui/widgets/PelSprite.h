#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Anchor.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Material;
class MeshRenderer;
class SpriteRenderer;
class Texture;
} // namespace engine

namespace pelluvia
{

// The app's picture object: a sliced sprite of a sprite collection (its border stays sharp when
// stretched; an engine::SpriteRenderer on the object) or a textured quad (a mesh rectangle,
// optionally with rounded corners, drawn by an engine::MeshRenderer with a material of its own;
// plain white without a texture), with a size in the parent's units, a colour, fades, texture
// and sprite changes and optional colliders for touch: a 3D box on the object and a 2D box (on
// a child "<name>Prot2d" when both are asked for, since one object carries one kind). Made by
// the static factories; belongs to its parent.
class PelSprite final : public engine::Cloneable<PelSprite, PelluviaBehaviour>
{
public:
    // A copy (an instantiated template) finds its colliders on its own object and starts with
    // no fade of its own.
    std::unique_ptr<engine::Component> Clone() const override;

    // A textured quad `name` ("PelSpriteObj" when empty) under parentTrf (a root when null)
    // showing the texture resource (an empty path or a missing resource: plain white), of
    // `size` centred on the object, its corners rounded by roundEdges (a fraction of half the
    // shorter side; 0 square), in the default shader. border, anchor and originalProportion
    // have no effect on quads.
    static PelSprite* CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::string_view textureResurcePath, bool isCollider3d,
                                              bool isCollider2d, engine::Vec4 border, float roundEdges,
                                              engine::Anchor anchor, bool originalProportion);
    // The same from a texture already loaded (null: plain white).
    static PelSprite* CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::shared_ptr<engine::Texture> texture,
                                              bool isCollider3d = false, bool isCollider2d = false,
                                              float roundEdges = 0.0f);
    // The sliced sprite textureName of the collection resources/Collections/<collectionName>
    // (plain white, logged, when either is missing), with its pivot at `anchor`. A zero height
    // with originalProportion follows the sprite's proportion; the size asked for is recorded.
    // The drawn rectangle is the size; sprScale scales the sprite, so its border is drawn at
    // sprScale times its own size.
    static PelSprite* CreateSpriteFromCollection(std::string name, engine::Object* parentTrf,
                                                 engine::Vec2 size, std::string_view collectionName,
                                                 std::string_view textureName, bool isCollider3d = false,
                                                 bool isCollider2d = false, float border = 0.0f,
                                                 float sprScale = 1.0f,
                                                 engine::Anchor anchor = engine::Anchor::MiddleCenter,
                                                 bool originalProportion = false);

    // Makes this sprite a textured quad under parentTrf at local zero: with a texture, a zero
    // width becomes height x aspect and a zero height width / aspect. The quad's material is a
    // new one of customShader (the default shader when empty or unknown, logged).
    void CreateSprite(std::shared_ptr<engine::Texture> texture, engine::Object* parentTrf, engine::Vec2 size,
                      bool isCollider3d, bool isCollider2d, float roundEdges,
                      std::string_view customShader = "");

    // The collection sprite's colour or the quad material's.
    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    void SetColorEffect(const engine::Color& color) { SetColor(color); }
    engine::Vec2 Size() const { return size; }
    // Records the size and resizes the picture (a collection sprite to the size, a quad's
    // mesh to a centred rectangle of the size, rounded ones keeping their roundness) and the
    // colliders (3D with depth 0).
    void SetSize(engine::Vec2 value);
    bool IsFromAtlas() const { return isFromAtlas; }

    // Collection sprites only.
    void FlipX(bool value);
    void FlipY(bool value);
    void SetSprite(std::string_view name);
    void SetSprite(int idx);

    // Fades the alpha to value (clamped to 0..1) over duration seconds, then calls callback.
    // A running fade is completed first (its callback runs); a quad fades its material's alpha.
    // A collection sprite with duration 0 takes the alpha at once, calls back and gives no
    // tween.
    engine::TweenHandle DoFade(float value, float duration = 0.2f, std::function<void()> callback = {});

    // Quads only: tex becomes the main texture, set to repeat, with the texture scale (scale,
    // scale x height / width of the recorded size).
    void SetTilingTexture(std::shared_ptr<engine::Texture> tex, float scale);
    // Quads only: the resource becomes the main texture; a missing one is warned about and
    // nothing changes.
    void SetTexture(std::string_view textureResurcePath);
    // Quads only; a null texture is ignored.
    void SetTexture(std::shared_ptr<engine::Texture> texture);
    // Quads only: the material resource (engine::Material::Parse, ".json") replaces the quad's
    // material; a missing or unreadable one is warned about and nothing changes.
    void SetMaterial(std::string_view materialResourcePath);

    // The collection sprite's renderer (nullptr for quads).
    engine::SpriteRenderer* SprRenderer() const;
    // The quad's renderer (nullptr for collection sprites).
    engine::MeshRenderer* QuadRenderer() const;
    engine::BoxCollider* Collider3d() const;
    engine::BoxCollider2D* Collider2d() const;

private:
    engine::SpriteRenderer* Renderer() const;
    engine::Material* QuadMaterial() const;
    void SetUpColliders(bool isCollider3d, bool isCollider2d);

    engine::Vec2 size{1.0f};
    float sprScale = 1.0f;
    engine::Anchor anchor = engine::Anchor::MiddleCenter;
    bool isFromAtlas = false;
    float roundEdges = 0.0f;
    std::string collectionName;
    // Empty in a copy until asked for: the copy's colliders are its own.
    engine::Handle<engine::BoxCollider> collider3d;
    engine::Handle<engine::BoxCollider2D> collider2d;
    bool hasCollider3d = false;
    bool hasCollider2d = false;
    engine::TweenHandle fadeTw;
};

} // namespace pelluvia
