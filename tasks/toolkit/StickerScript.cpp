/*
 * Moves and resizes a sticker between its home and a placeholder. Width is measured on the box
 * collider in the parent's units; returning to the home size and sticking both derive a factor
 * from it and pass it to one scaling method. Update flies the sticker home while returning is set.
 */
#include "tasks/toolkit/StickerScript.h"

#include "tasks/toolkit/StickerPlaceholderScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <cmath>

namespace pelluvia
{

void StickerScript::ResetPosition()
{
    GetObject().SetLocalPosition({origX, origY, origZ});
}

float StickerScript::Width() const
{
    const auto* box = GetObject().GetComponent<engine::BoxCollider>();
    return box ? box->size.x * GetObject().LocalScale().x : 0.0f;
}

void StickerScript::Scale(float f)
{
    engine::Object& object = GetObject();
    auto* sprite = object.GetComponent<engine::SlicedSprite>();
    if (!sprite)
    {
        // A picture made of child objects grows with its object, box included.
        object.SetLocalScale(object.LocalScale() * f);
        return;
    }
    // The object's own scale stays as it is here, so the box has to be multiplied along, or Width
    // would miss the change.
    sprite->scale *= f;
    if (auto* box = object.GetComponent<engine::BoxCollider>())
    {
        box->size = {f * box->size.x, f * box->size.y, 1.0f};
        box->center = {f * box->center.x, f * box->center.y, box->center.z};
    }
}

void StickerScript::ResetSize()
{
    const float width = Width();
    if (width <= 0.0f) return;
    Scale(origW / width);
}

void StickerScript::PlaceTo(engine::Object& placeholder)
{
    const auto* target = placeholder.GetComponent<engine::BoxCollider>();
    const float width = Width();
    if (!target || width <= 0.0f) return;
    Scale(target->size.x * placeholder.LocalScale().x / width);
    // Read after Scale, which changes either this centre or the object's scale.
    const engine::Vec3 box = GetObject().GetComponent<engine::BoxCollider>()->center;
    const engine::Vec3 scale = GetObject().LocalScale();
    const engine::Vec3 at = placeholder.LocalPosition();
    GetObject().SetLocalPosition({at.x - box.x * scale.x, at.y - box.y * scale.y, origZ - 2.0f});
    if (auto* record = placeholder.GetComponent<StickerPlaceholderScript>()) record->stickerSticked = this;
}

void StickerScript::Update()
{
    if (!returning) return;
    const float dt = GetWorld().GetTime().deltaTime;
    engine::Object& object = GetObject();
    const engine::Vec3 at = object.LocalPosition();
    const float dx = origX - at.x;
    const float dy = origY - at.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The snap distance outruns the step, so the flight cannot overshoot: at dt 0.02 it snaps
    // within 24 units and otherwise moves 20.
    if (d < 1200.0f * dt)
    {
        ResetPosition();
        if (engine::Object* blank = blankObj.Get()) blank->SetActive(false);
        returning = false;
        return;
    }
    object.SetLocalPosition({at.x + dt * 1000.0f * dx / d, at.y + dt * 1000.0f * dy / d, at.z});
}

} // namespace pelluvia
