/*
 * Moves and resizes a sticker between its home and a placeholder, taking the box collider's
 * current width as the measure of its size. Scale changes sprite and box together, so ResetSize
 * and PlaceTo can work out their factor from that width however often the sticker was resized
 * before.
 */
#include "tasks/choice/StickerScript.h"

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

void StickerScript::Scale(float f)
{
    if (auto* sprite = GetObject().GetComponent<engine::SlicedSprite>())
    {
        sprite->scale *= f;
    }
    if (auto* box = GetObject().GetComponent<engine::BoxCollider>())
    {
        box->size = {f * box->size.x, f * box->size.y, 1.0f};
        // The centre scales along with the size, or an off-centre box would drift away from the
        // picture.
        box->center = {f * box->center.x, f * box->center.y, box->center.z};
    }
}

void StickerScript::ResetSize()
{
    const auto* box = GetObject().GetComponent<engine::BoxCollider>();
    if (!box || box->size.x <= 0.0f) return;
    // A box now 120 wide with a home width of 80 gives a factor of 2/3.
    Scale(origW / box->size.x);
}

void StickerScript::PlaceTo(engine::Object& placeholder)
{
    const auto* target = placeholder.GetComponent<engine::BoxCollider>();
    const auto* box = GetObject().GetComponent<engine::BoxCollider>();
    if (!target || !box || box->size.x <= 0.0f) return;
    Scale(target->size.x / box->size.x);
    // Read after Scale, which changes the centre. The subtraction lines up only if sticker and
    // placeholder share a parent, since both positions are local.
    const engine::Vec3 centre = GetObject().GetComponent<engine::BoxCollider>()->center;
    const engine::Vec3 at = placeholder.LocalPosition();
    GetObject().SetLocalPosition({at.x - centre.x, at.y - centre.y, origZ - 2.0f});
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
    // The landing distance is larger than a step: at a dt of 0.02 the sticker moves 20 units but
    // lands once fewer than 24 remain.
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
