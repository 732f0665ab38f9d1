/*
 * Sizes a frame in two passes, first taking the requested size as it is and then correcting it by
 * what the box collider measures, before the inner sprite is sized from the result.
 */
#include "tasks/framework/WhiteFrame.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace pelluvia
{

void WhiteFrame::SetDimensions(engine::Vec2 dimensions, float padding)
{
    auto* frame = GetObject().GetComponent<engine::SpriteRenderer>();
    if (!frame) return;
    frame->size = dimensions;
    if (const auto* collider = GetObject().GetComponent<engine::BoxCollider>())
    {
        // The collider in world units after the first step, so that it measures `dimensions`.
        const engine::Vec3 scale = GetObject().LossyScale();
        const engine::Vec2 c{collider->size.x * scale.x, collider->size.y * scale.y};
        // With width 4 and a collider measuring 2, the frame becomes 4 / 2 * 4 = 8 wide; a zero on
        // either axis would divide by zero, so the first size stays.
        if (c.x != 0.0f && c.y != 0.0f)
            frame->size = {dimensions.x / c.x * frame->size.x, frame->size.y * dimensions.y / c.y};
    }
    if (engine::Object* inner = GetObject().FindChild("Inner"))
        if (auto* sprite = inner->GetComponent<engine::SpriteRenderer>())
            sprite->size = frame->size - engine::Vec2{2 * padding, 2 * padding};
}

} // namespace pelluvia
