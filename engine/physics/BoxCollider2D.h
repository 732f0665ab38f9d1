#pragma once

#include "engine/physics/Collider2D.h"

#include <array>

namespace engine
{

// A rectangle of `size` around `offset`, in local units; negative sizes count as their
// absolute values.
class BoxCollider2D final : public Cloneable<BoxCollider2D, Collider2D>
{
public:
    Vec2 size{1.0f};

    engine::Bounds Bounds() const override;

private:
    // Corners without the offset, counter-clockwise.
    std::array<Vec2, 4> Corners() const;
    bool ContainsLocal(Vec2 local) const override;
    std::optional<LocalHit> RaycastLocal(Vec2 origin, Vec2 direction) const override;
};

} // namespace engine
