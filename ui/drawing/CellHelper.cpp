/*
 * Adding a picture re-places the whole list from the cell's top edge, using the cell size held at
 * that moment, so the size must be set before the first picture.
 */
#include "ui/drawing/CellHelper.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{
// The height of the drawn picture, scale included (cells hold sprites and quads).
float RenderedHeight(const engine::Object& object)
{
    // Takes the tallest renderer, not the sum; an object without any measures 0 and takes up no
    // room.
    float height = 0.0f;
    for (const engine::SpriteRenderer* renderer : object.GetComponents<engine::SpriteRenderer>())
        height = std::max(height, renderer->LocalRect().height);
    for (const engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>())
        if (renderer->mesh) height = std::max(height, renderer->mesh->GetBounds().Size().y);
    return height * std::fabs(object.LocalScale().y);
}
} // namespace

void CellHelper::AddNewSpr(engine::Object& sprObj)
{
    sprObj.SetParent(&GetObject(), false);
    sprObj.SetLocalScale(engine::Vec3(1.0f));
    sprObjsList.emplace_back(sprObj);
    SetLocPos();
}

void CellHelper::SetLocPos()
{
    float top = cellSize.y / 2.0f;
    for (const auto& handle : sprObjsList)
    {
        engine::Object* picture = handle.Get();
        // A picture that no longer exists is passed over, so it leaves no gap.
        if (!picture) continue;
        const float height = RenderedHeight(*picture);
        // In a cell 100 high, pictures 40 and 20 high get their centres at 30 and 0.
        picture->SetLocalPosition({0.0f, top - height / 2.0f, -1.0f});
        top -= height;
    }
}

} // namespace pelluvia
