#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/render/Anchor.h"

#include <string>
#include <string_view>

namespace engine
{
class SpriteRenderer;
}

namespace pelluvia
{

// The app's sprite object: a textured (or plain white, tintable) quad of a size in scene
// units, drawn by an engine::SpriteRenderer on the same object, with optional box colliders
// that catch the pointer: its factory, colour and size.
class PelSprite final : public PelluviaBehaviour
{
public:
    // A new object `name` under parentTrf (a root when null) showing the texture resource
    // (an empty path: plain white), of `size`, placed by `anchor`. A missing texture is logged
    // and drawn plain. border, roundEdges and originalProportion have no effect.
    static PelSprite* CreateSpriteFromTexture(std::string name, engine::Object* parentTrf, engine::Vec2 size,
                                              std::string_view textureResurcePath, bool isCollider3d,
                                              bool isCollider2d, engine::Vec4 border, bool roundEdges,
                                              engine::Anchor anchor, bool originalProportion);

    engine::Color Color() const;
    void SetColor(const engine::Color& color);
    engine::Vec2 Size() const { return size; }
    void SetSize(engine::Vec2 value);

private:
    engine::SpriteRenderer* Renderer() const;

    engine::Vec2 size{1.0f};
    engine::Anchor anchor = engine::Anchor::MiddleCenter;
};

} // namespace pelluvia
