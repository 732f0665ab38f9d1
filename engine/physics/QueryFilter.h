#pragma once

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>

namespace engine
{

// Which colliders a query sees: enabled ones on active objects, on a layer of the mask,
// triggers only when asked.
struct QueryFilter final
{
    std::uint32_t layerMask = LayerMask::All;
    bool hitTriggers = true;

    template <class C>
    bool Accepts(const C& collider) const
    {
        return collider.IsActiveAndEnabled() &&
               LayerMask::Contains(layerMask, collider.GetObject().Layer()) &&
               (hitTriggers || !collider.isTrigger);
    }
};

} // namespace engine
