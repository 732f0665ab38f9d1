/*
 * Gives each picture item a material of its own, so that a texture set on one does not appear on
 * the others. Awake makes the copy that setTexture writes to; before that, or without
 * customMaterial, setTexture does nothing.
 */
#include "tasks/toolkit/roundedSprite.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace pelluvia
{

std::unique_ptr<engine::Component> roundedSprite::Clone() const
{
    // The member-wise copy still shares the original's material copy and contours; they are
    // cleared so that Awake makes the clone a material of its own.
    auto copy = std::make_unique<roundedSprite>(*this);
    copy->contur = {};
    copy->conturSel = {};
    copy->cusMaterial = nullptr;
    return copy;
}

void roundedSprite::Awake()
{
    if (!customMaterial) return;
    cusMaterial = std::make_shared<engine::Material>(*customMaterial);
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>()) renderer->material = cusMaterial;
}

void roundedSprite::setTexture(engine::Vec2, std::shared_ptr<engine::Texture> texIn)
{
    if (!cusMaterial) return;
    cusMaterial->mainTexture = std::move(texIn);
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>()) renderer->material = cusMaterial;
}

void roundedSprite::SelectButton(bool value)
{
    if (engine::Object* contour = conturSel.Get())
        if (auto* renderer = contour->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(value);
    isSelect = value;
}

} // namespace pelluvia
