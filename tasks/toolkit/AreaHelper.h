#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// On an answer cell: sizes the cell's sliced highlight in scene units and shows or hides its
// selection mesh.
class AreaHelper final : public PelluviaBehaviour
{
public:
    // The sliced sprite's world size becomes `size` (its own scale taken out).
    void SetSize(engine::Vec2 size);
    // Shows or hides the object's mesh renderer.
    void SelectEffect(bool show);
};

} // namespace pelluvia
