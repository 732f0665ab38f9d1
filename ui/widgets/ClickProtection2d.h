#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class BoxCollider2D;
class Object;
} // namespace engine

namespace pelluvia
{

// A 2D collider that catches touches behind a dialog, panel or scene; it takes its object's 2D
// box collider, adding one when there is none.
class ClickProtection2d final : public PelluviaBehaviour
{
public:
    // A child "ClickProtection2d" of objTrf covering `size` about objTrf's origin.
    static ClickProtection2d* Set2DProtection(engine::Object& objTrf, engine::Vec2 size);
    // The collider's size, and the object back at its parent's origin.
    void SetSize(engine::Vec2 size);
    engine::BoxCollider2D* Collider() const;

protected:
    void Awake() override;

private:
    engine::Handle<engine::BoxCollider2D> boxCollider2D;
};

} // namespace pelluvia
