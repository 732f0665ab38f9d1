/*
 * Both methods look up their component on the object at call time and do nothing without it.
 */
#include "tasks/toolkit/AreaHelper.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"

namespace pelluvia
{

void AreaHelper::SetSize(engine::Vec2 size)
{
    // World size 6 at sprite scale 2 gives dimension 3; neither scale part may be zero.
    if (auto* sprite = GetObject().GetComponent<engine::SlicedSprite>())
        sprite->dimensions = {size.x / sprite->scale.x, size.y / sprite->scale.y};
}

void AreaHelper::SelectEffect(bool show)
{
    if (auto* mesh = GetObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(show);
}

} // namespace pelluvia
