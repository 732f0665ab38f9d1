/*
 * Gives an object a box collider of the requested width and height with zero depth.
 */
#include "storage/CollectionCollider.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

void CollectionCollider::AddBox(engine::Object& object, float width, float height)
{
    object.AddComponent<engine::BoxCollider>().size = engine::Vec3(width, height, 0.0f);
}

} // namespace pelluvia
