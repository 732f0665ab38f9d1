/*
 * Compares the current icon with its neighbours on both axes and turns the result into a facing, a
 * stand and, for a walk, the coordinates to change. It is a pure calculation that touches no
 * object.
 */
#include "home/AvatarWalk.h"

namespace pelluvia
{

AvatarWalk::Plan AvatarWalk::PlanFor(engine::Vec3 current, engine::Vec3 previous, engine::Vec3 next,
                                     float iconSize, float padding, bool walkOn)
{
    const engine::Vec3 zero(0.0f);
    const bool hasPrevious = previous != zero;
    const bool hasNext = next != zero;
    const bool prevRight = hasPrevious && previous.x - current.x > padding;
    const bool prevLeft = hasPrevious && current.x - previous.x > padding;
    const bool prevAbove = hasPrevious && previous.y - current.y > padding;
    const bool nextLeft = hasNext && current.x - next.x > padding;
    const bool nextRight = hasNext && next.x - current.x > padding;
    const bool nextBelow = hasNext && current.y - next.y > padding;

    Plan plan;
    // With padding 10, a previous icon at x 0 and the current at x 100 set prevLeft, so the scale
    // is +1.
    plan.facing = prevLeft || (prevAbove && nextLeft) || (prevRight && !nextRight) ? 1.0f : -1.0f;
    plan.stand = {current.x + 0.4f * iconSize, current.y - 0.3f * iconSize, -5.0f};
    if (!walkOn) return plan;
    plan.walks = true;
    plan.wobble = nextLeft || nextRight || nextBelow;
    // Right is tested first: a next icon both right and below changes x alone.
    if (nextRight)
    {
        plan.toX = next.x + 0.4f * iconSize;
    }
    else if (nextLeft && nextBelow)
    {
        plan.toX = next.x + 0.3f * iconSize;
        plan.toY = next.y - 0.4f * iconSize;
    }
    else if (nextLeft)
    {
        plan.toX = next.x + 0.4f * iconSize;
    }
    else if (nextBelow)
    {
        plan.toY = next.y - 0.3f * iconSize;
    }
    return plan;
}

} // namespace pelluvia
