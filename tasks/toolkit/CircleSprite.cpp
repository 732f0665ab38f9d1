/*
 * Builds textured child meshes for an item and places them in depth relative to its selection
 * contour. The contour's z is read once, when a picture is created, so conturSel should be set
 * beforehand; without it the item's own position serves. Both create methods add a new child and
 * leave its material in cusMaterial, which therefore refers to the latest picture.
 */
#include "tasks/toolkit/CircleSprite.h"

#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace pelluvia
{

std::unique_ptr<engine::Component> CircleSprite::Clone() const
{
    // The member-wise copy would still point at the original's contour and share its material, so
    // these are cleared; isSelect carries over.
    auto copy = std::make_unique<CircleSprite>(*this);
    copy->conturSel = {};
    copy->conturObj = {};
    copy->cusMaterial = nullptr;
    return copy;
}

float CircleSprite::ContourZ() const
{
    const engine::Object* contour = conturSel.Get();
    return contour ? contour->Position().z : GetObject().Position().z;
}

std::shared_ptr<engine::Texture> CircleSprite::cutTexture(const engine::Texture& inTex)
{
    // A copy of the block keeps the picture's name, by which the drawn picture is known.
    return inTex.Cropped({0, 0, inTex.Width(), inTex.Width()});
}

engine::Object* CircleSprite::CreateTexture(float radius, std::shared_ptr<engine::Texture> texIn,
                                            engine::Vec2 pos, engine::Vec3 rotAngle)
{
    engine::Object& disc = GetWorld().CreateObject("circleTex", &GetObject());
    disc.SetEulerAngles(rotAngle);
    const engine::Object* contour = conturSel.Get();
    const engine::Vec3 contourAt = contour ? contour->Position() : GetObject().Position();
    // A smaller z is nearer the viewer: with the contour at z 5 the disc goes to -5, or to 15 when
    // rotAngle.y is exactly 180.
    if (glm::length(pos) < 1e-5f)
        disc.SetPosition({contourAt.x, contourAt.y, contourAt.z + (rotAngle.y == 180.0f ? 10.0f : -10.0f)});
    else
        disc.SetPosition({pos.x, pos.y, contourAt.z - 4.0f});
    // The margin leaves nearly square pictures uncopied: 200 x 202 stays whole, 200 x 260 is cut
    // to 200 x 200. A null texture skips the cut.
    if (texIn && texIn->Height() > texIn->Width() + 2) texIn = cutTexture(*texIn);
    auto& renderer = disc.AddComponent<engine::MeshRenderer>();
    renderer.mesh = TaskUtils::BuildCircle(60, 0.0f, radius);
    cusMaterial = engine::Material::Create("Unlit/Transparent");
    cusMaterial->mainTexture = std::move(texIn);
    cusMaterial->mainTextureOffset = {0.5f, 0.5f};
    renderer.material = cusMaterial;
    return &disc;
}

engine::Object* CircleSprite::CreateTextureQuad(engine::Vec2 Size, std::shared_ptr<engine::Texture> texIn,
                                                engine::Vec2 pos, float scale)
{
    engine::Object& quad = GetWorld().CreateObject("quadTex", &GetObject());
    quad.SetPosition({pos.x, pos.y, ContourZ() - 4.0f});
    auto& renderer = quad.AddComponent<engine::MeshRenderer>();
    renderer.mesh = TaskUtils::BuildQuad(Size.x * scale, Size.y * scale);
    cusMaterial = engine::Material::Create("Unlit/Transparent");
    cusMaterial->mainTexture = std::move(texIn);
    cusMaterial->mainTextureOffset = {0.0f, 0.0f};
    renderer.material = cusMaterial;
    return &quad;
}

void CircleSprite::SetCounturPos(bool isOpposit)
{
    if (engine::Object* contour = conturObj.Get())
    {
        // Local z, relative to the contour's parent; x and y are kept.
        engine::Vec3 at = contour->LocalPosition();
        at.z = isOpposit ? 15.0f : -15.0f;
        contour->SetLocalPosition(at);
    }
}

void CircleSprite::SelectEffect(bool show)
{
    if (engine::Object* contour = conturSel.Get())
        if (auto* renderer = contour->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(show);
    // Recorded even when there is no contour or renderer to switch.
    isSelect = show;
}

} // namespace pelluvia
