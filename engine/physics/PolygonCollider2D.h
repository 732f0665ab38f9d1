#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine
{

// A closed polygon through `points` (local units, shifted by `offset`), inside by the
// even-odd rule, so self-crossing outlines work as drawn. Fewer than three points enclose
// nothing.
class PolygonCollider2D final : public Cloneable<PolygonCollider2D, Collider2D>
{
public:
    std::vector<Vec2> points;

    engine::Bounds Bounds() const override;

private:
    bool ContainsLocal(Vec2 local) const override;
    std::optional<LocalHit> RaycastLocal(Vec2 origin, Vec2 direction) const override;
};

} // namespace engine
