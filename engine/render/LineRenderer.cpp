/*
 * Turns a list of points into the triangles of a coloured line of varying width. Build first gives
 * every point a position from 0 to 1 along the line, from which width, colour and texture
 * coordinate follow. It then emits either one continuous mitred strip or, when corner vertices are
 * asked for, a separate quad per segment with a fan rounding each corner; open lines may get round
 * caps. Widening happens in the xy plane only, with z carried along. WriteBuildKey records the
 * inputs that Build reads.
 */
#include "engine/render/LineRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// The direction turned 90 degrees counter-clockwise: (1, 0) gives (0, 1), the left side of a line
// running right.
Vec2 Normal(Vec2 d)
{
    return {-d.y, d.x};
}

// Ignores z. Points that coincide in xy get (1, 0) instead of a division by zero, so the segment
// still has a usable normal.
Vec2 Direction(Vec3 a, Vec3 b)
{
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float l = glm::length(d);
    return l > 1e-12f ? d / l : Vec2(1.0f, 0.0f);
}

// A fan at `centre` sweeping `steps` steps from angle `from` by `sweep` radians.
void Fan(DrawBuilder& out, Vec3 centre, float radius, float from, float sweep, int steps, Vec2 uv,
         Color32 color)
{
    // Emits one centre vertex, steps + 1 rim vertices and `steps` triangles. `steps` must be at
    // least 1, as it is a divisor; Build passes a positive corner count or the cap count plus one.
    const std::uint32_t c = out.Vertex(centre, uv, uv, color);
    std::uint32_t previous = 0;
    for (int i = 0; i <= steps; ++i)
    {
        const float a = from + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const std::uint32_t v =
            out.Vertex(centre + Vec3(std::cos(a) * radius, std::sin(a) * radius, 0.0f), uv, uv, color);
        if (i > 0) out.Triangle(c, previous, v);
        previous = v;
    }
}

// Geometry of this colour alone leaves every pixel as it was under `material`: alpha 0, and
// blending that takes none of a clear colour (premultiplied colour adds even at alpha 0; a depth
// mask writes wherever it covers).
bool Clear(Color32 color, const Material* material)
{
    return color.a == 0 && !(material && (material->shader == ShaderKind::DepthMask ||
                                          material->blend == BlendMode::Premultiplied));
}

float Angle(Vec2 v)
{
    return std::atan2(v.y, v.x);
}
} // namespace

void LineRenderer::Build(DrawBuilder& out) const
{
    // A copy, because a loop is closed by repeating its first point at the end. Two points or
    // fewer are never closed.
    std::vector<Vec3> p = points;
    if (loop && p.size() > 2) p.push_back(p.front());
    const std::size_t n = p.size();
    if (n < 2) return;
    // The points are already in world space, so the identity keeps them from being transformed
    // again.
    if (useWorldSpace) out.SetLocalToWorld(Mat4(1.0f));
    out.SetState(DrawState::FromMaterial(material.get()));

    // Distance along the line, then divided by the total: points at x = 0, 1 and 4 get 0, 0.25 and
    // 1. If all points coincide the total is 0 and they are spaced evenly by index instead.
    std::vector<float> t(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + glm::length(p[i] - p[i - 1]);
    const float total = t.back();
    for (std::size_t i = 0; i < n; ++i)
        t[i] = total > 0.0f ? t[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
    const Color m = material ? material->color : Color{};
    auto colorAt = [&](float k)
    {
        const Color c =
            colorGradient.Empty() ? Color::Lerp(startColor, endColor, k) : colorGradient.Evaluate(k);
        return Color32::From(
            {c.r * color.r * m.r, c.g * color.g * m.g, c.b * color.b * m.b, c.a * color.a * m.a});
    };
    auto halfWidth = [&](float k) { return 0.5f * (startWidth + (endWidth - startWidth) * k); };

    std::vector<Vec2> dirs(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        dirs[i] = Direction(p[i], p[i + 1]);
    const bool closed = loop && points.size() > 2;

    if (cornerVertices <= 0)
    {
        // One mitred strip: each point's offset bisects its two segments.
        std::uint32_t prevLeft = 0, prevRight = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            // At the ends of a closed line the missing neighbour is the segment across the seam,
            // so the first and last points share one mitre direction. An open end uses its only
            // segment twice and is cut square.
            Vec2 before = i > 0 ? dirs[i - 1] : (closed ? dirs[n - 2] : dirs[0]);
            Vec2 after = i + 1 < n ? dirs[i] : (closed ? dirs[0] : dirs[n - 2]);
            Vec2 miter = Normal(before) + Normal(after);
            // The two normals cancel when the line doubles back on itself, and a zero vector
            // cannot be normalized.
            miter = glm::length(miter) > 1e-6f ? glm::normalize(miter) : Normal(after);
            // Lengthens the offset so the strip keeps its width through the bend: a right angle
            // has a dot product of 0.707 and a scale of 1.414. The floor of 0.25 limits sharp
            // spikes to four half widths.
            const float scale = 1.0f / std::max(glm::dot(miter, Normal(after)), 0.25f);
            const Vec2 offset = miter * halfWidth(t[i]) * scale;
            const Color32 c = colorAt(t[i]);
            const std::uint32_t left = out.Vertex(p[i] + Vec3(offset, 0.0f), {t[i], 0.0f}, {t[i], 0.0f}, c);
            const std::uint32_t right = out.Vertex(p[i] - Vec3(offset, 0.0f), {t[i], 1.0f}, {t[i], 1.0f}, c);
            if (i > 0)
            {
                out.Triangle(prevLeft, left, prevRight);
                out.Triangle(right, prevRight, left);
            }
            prevLeft = left, prevRight = right;
        }
    }
    else
    {
        for (std::size_t i = 0; i + 1 < n; ++i)
        {
            const Vec2 nrm = Normal(dirs[i]);
            const Vec3 a0 = p[i] + Vec3(nrm * halfWidth(t[i]), 0.0f),
                       a1 = p[i] - Vec3(nrm * halfWidth(t[i]), 0.0f);
            const Vec3 b0 = p[i + 1] + Vec3(nrm * halfWidth(t[i + 1]), 0.0f);
            const Vec3 b1 = p[i + 1] - Vec3(nrm * halfWidth(t[i + 1]), 0.0f);
            const Color32 ca = colorAt(t[i]), cb = colorAt(t[i + 1]);
            // Clear parts (the faded end of a shading band) would cost the rasterizer their
            // pixels and show nothing.
            const bool clearEnd = Clear(cb, material.get());
            // Skipping the corner as well loses nothing, since its fan would be drawn in the same
            // clear end colour.
            if (Clear(ca, material.get()) && clearEnd) continue;
            const std::uint32_t v0 = out.Vertex(a0, {t[i], 0}, {t[i], 0}, ca);
            const std::uint32_t v1 = out.Vertex(a1, {t[i], 1}, {t[i], 1}, ca);
            const std::uint32_t v2 = out.Vertex(b0, {t[i + 1], 0}, {t[i + 1], 0}, cb);
            const std::uint32_t v3 = out.Vertex(b1, {t[i + 1], 1}, {t[i + 1], 1}, cb);
            out.Triangle(v0, v2, v1);
            out.Triangle(v3, v1, v2);
            const bool joint = i + 2 < n || closed;
            if (!joint || clearEnd) continue;
            // Round the outer side of the corner into the next segment.
            const Vec2 next = i + 2 < n ? dirs[i + 1] : dirs[0];
            // The z of the cross product: positive for a left turn, whose outer side is the right.
            // Going from (1, 0) to (0, 1) gives 1, so the fan runs from (0, -1) to (1, 0), a sweep
            // of a quarter turn.
            const float turn = dirs[i].x * next.y - dirs[i].y * next.x;
            const Vec2 from = turn > 0.0f ? -nrm : nrm;
            const Vec2 to = turn > 0.0f ? -Normal(next) : Normal(next);
            float sweep = Angle(to) - Angle(from);
            // Brings the difference of two angles into -pi to pi so the fan takes the short way
            // round: from 170 to -170 degrees is -340, which becomes 20.
            while (sweep > glm::pi<float>())
                sweep -= glm::two_pi<float>();
            while (sweep < -glm::pi<float>())
                sweep += glm::two_pi<float>();
            Fan(out, p[i + 1], halfWidth(t[i + 1]), Angle(from), sweep, cornerVertices, {t[i + 1], 0.5f}, cb);
        }
    }

    if (capVertices > 0 && !closed)
    {
        // Each cap sweeps half a turn counter-clockwise, starting on the left edge at the front
        // and the right edge at the back, so both bulge away from the line. One cap vertex gives
        // two steps, with one rim point between the edges.
        const Vec2 n0 = Normal(dirs.front()), n1 = Normal(dirs.back());
        const Color32 first = colorAt(0.0f), last = colorAt(1.0f);
        if (!Clear(first, material.get()))
            Fan(out, p.front(), halfWidth(0.0f), Angle(n0), glm::pi<float>(), capVertices + 1, {0.0f, 0.5f},
                first);
        if (!Clear(last, material.get()))
            Fan(out, p.back(), halfWidth(1.0f), Angle(-n1), glm::pi<float>(), capVertices + 1, {1.0f, 0.5f},
                last);
    }
}

// Covers each field that Build reads. A new input to Build has to be added here too, or lines that
// differ only in it would get equal keys.
bool LineRenderer::WriteBuildKey(BuildKey& key) const
{
    key.AddType(typeid(*this));
    key.AddRange(std::span<const Vec3>(points));
    key.Add(useWorldSpace);
    key.Add(loop);
    key.Add(startWidth);
    key.Add(endWidth);
    key.AddColor(startColor);
    key.AddColor(endColor);
    key.AddGradient(colorGradient);
    key.AddColor(color);
    key.Add(capVertices);
    key.Add(cornerVertices);
    key.AddMaterial(material.get(), nullptr);
    return true;
}

} // namespace engine
