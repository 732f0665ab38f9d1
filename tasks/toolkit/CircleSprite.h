#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class Material;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// The shape of round answer items and carousel clouds: a round (or square) picture in front
// of the item's selection contour, the contour's side and the selection effect. The pictures
// are children of the item; world units. A copy (of a template) takes the settings but none of
// the original's pictures or contour.
class CircleSprite final : public engine::Cloneable<CircleSprite, PelluviaBehaviour>
{
public:
    std::unique_ptr<engine::Component> Clone() const override;

    // A disc "circleTex" of `radius` showing texIn (a picture more than 2 pixels taller than
    // wide cut to its bottom square), turned to rotAngle; at the contour's place 10 units in front
    // (behind when turned round y) when pos is zero, else at pos 4 units in front of it.
    engine::Object* CreateTexture(float radius, std::shared_ptr<engine::Texture> texIn, engine::Vec2 pos,
                                  engine::Vec3 rotAngle);
    // A quad "quadTex" of Size x scale showing texIn at world pos, 4 units in front of the contour.
    engine::Object* CreateTextureQuad(engine::Vec2 Size, std::shared_ptr<engine::Texture> texIn,
                                      engine::Vec2 pos, float scale);
    // The contour behind the item (isOpposit) or in front of it.
    void SetCounturPos(bool isOpposit);
    // Shows or hides the selection contour.
    void SelectEffect(bool show);
    // The bottom width x width square of the texture: a new texture of its format and name.
    static std::shared_ptr<engine::Texture> cutTexture(const engine::Texture& inTex);

    engine::Handle<engine::Object> conturSel;
    engine::Handle<engine::Object> conturObj;
    std::shared_ptr<engine::Material> cusMaterial;
    bool isSelect = false;

private:
    float ContourZ() const;
};

} // namespace pelluvia
