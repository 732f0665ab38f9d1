/*
 * Writes an anchored rectangle as two triangles in the depth mask state.
 */
#include "engine/render/DepthMask.h"

namespace engine
{

Rect DepthMask::LocalRect() const
{
    const Vec2 pivot = AnchorPivot(anchor);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void DepthMask::Build(DrawBuilder& out) const
{
    const Rect r = LocalRect();
    DrawState state;
    state.shader = ShaderKind::DepthMask;
    out.SetState(state);
    // Same corner order as DrawBuilder::Quad, which is not used here because it fixes z at 0 and
    // these corners lie at -depth.
    const Vec3 corners[4] = {
        {r.x, r.y, -depth}, {r.x, r.YMax(), -depth}, {r.XMax(), r.y, -depth}, {r.XMax(), r.YMax(), -depth}};
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = out.Vertex(corners[i], {}, {}, {});
    out.Triangle(v[0], v[1], v[2]);
    out.Triangle(v[3], v[2], v[1]);
}

} // namespace engine
