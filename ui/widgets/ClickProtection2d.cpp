/*
 * Makes a child object whose 2D box collider, found or added in Awake, takes the size given to
 * SetSize.
 */
#include "ui/widgets/ClickProtection2d.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"

namespace pelluvia
{

ClickProtection2d* ClickProtection2d::Set2DProtection(engine::Object& objTrf, engine::Vec2 size)
{
    engine::Object& object = objTrf.GetWorld().CreateObject("ClickProtection2d", &objTrf);
    auto& protection = object.AddComponent<ClickProtection2d>();
    protection.SetSize(size);
    return &protection;
}

void ClickProtection2d::Awake()
{
    auto* collider = GetObject().GetComponent<engine::BoxCollider2D>();
    boxCollider2D = collider ? collider : &GetObject().AddComponent<engine::BoxCollider2D>();
}

engine::BoxCollider2D* ClickProtection2d::Collider() const
{
    return boxCollider2D.Get();
}

// Relies on Awake having filled the handle: without a collider the size is dropped, though the
// object still moves to its parent's origin.
void ClickProtection2d::SetSize(engine::Vec2 size)
{
    if (engine::BoxCollider2D* collider = boxCollider2D.Get()) collider->size = size;
    GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

} // namespace pelluvia
