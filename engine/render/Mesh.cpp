/*
 * Checks a mesh's arrays, derives bounds and normals from them, and generates quads, rounded
 * quads, rings and cylinders. Front faces wind clockwise as the viewer sees them, and the cross
 * product in RecalculateNormals relies on that, so a builder that reverses its index order also
 * turns its normals round. The arrays are public and nothing tracks changes to them: after editing
 * vertices, call RecalculateBounds, and RecalculateNormals if the shape changed.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine
{

void Mesh::Clear()
{
    vertices.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    normals.clear();
    triangles.clear();
    bounds = {};
}

bool Mesh::IsValid() const
{
    const std::size_t n = vertices.size();
    // Empty attribute arrays pass because they are optional; a mesh with no vertices and no
    // triangles is therefore valid.
    auto fits = [n](std::size_t size) { return size == 0 || size == n; };
    if (!fits(uv.size()) || !fits(uv2.size()) || !fits(colors.size()) || !fits(normals.size())) return false;
    if (triangles.size() % 3 != 0) return false;
    return std::all_of(triangles.begin(), triangles.end(), [n](std::uint32_t i) { return i < n; });
}

void Mesh::RecalculateBounds()
{
    bounds = {};
    for (const Vec3& v : vertices)
        bounds.Encapsulate(v);
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise triangles seen from the camera (looking along +z) face -z.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the sum.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex that no triangle uses, or whose normals cancel out, has length 0; normalising it
    // would divide by zero, so it faces the camera instead.
    for (Vec3& n : normals)
        n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f, 0.0f, -1.0f);
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    mesh->colors.assign(4, Color{});
    // The second triangle starts from the opposite corner so that both wind clockwise. The indexes
    // are set before ResizeQuad, which reads them to compute the normals.
    mesh->triangles = {0, 1, 2, 3, 2, 1};
    ResizeQuad(*mesh, width, height);
    return mesh;
}

void Mesh::ResizeQuad(Mesh& mesh, float width, float height)
{
    const float w = width * 0.5f, h = height * 0.5f;
    mesh.vertices = {{-w, -h, 0}, {-w, h, 0}, {w, -h, 0}, {w, h, 0}};
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
}

// Works out the outline in a frame centred on 0, then maps it into the rectangle with hx and hy.
// With usePercentage the frame runs from -1 to 1 and is stretched by the half sides; otherwise it
// is already in scene units and hx and hy are 1.
void Mesh::BuildRoundedQuad(Mesh& mesh, const RoundedQuadOptions& o)
{
    const float W = o.rect.width, H = o.rect.height;
    const Vec2 C = o.rect.Center();
    // Two points are the least an arc needs, one for each end, and the angle step below divides by
    // m - 1.
    const int m = std::max(o.cornerVertexCount, 2);
    const float S = o.scale;
    // The shared and the per-corner radius add up, so a negative corner value takes rounding away:
    // 0.5 with -0.5 gives a square corner. Its points then coincide, but the vertex count stays
    // the same.
    float tl = std::max(0.0f, o.roundEdges + o.roundTopLeft);
    float tr = std::max(0.0f, o.roundEdges + o.roundTopRight);
    float bl = std::max(0.0f, o.roundEdges + o.roundBottomLeft);
    float br = std::max(0.0f, o.roundEdges + o.roundBottomRight);

    float ex, ey, hx, hy, fx, fy;
    if (o.usePercentage)
    {
        tl = std::min(tl, 1.0f), tr = std::min(tr, 1.0f), bl = std::min(bl, 1.0f), br = std::min(br, 1.0f);
        ex = ey = 1.0f;
        hx = W * 0.5f, hy = H * 0.5f;
        // Shrinks the radius along the longer side to cancel the stretch by hx and hy, which keeps
        // corners circular. For W = 4 and H = 2, hx = 2, hy = 1 and fx = 0.5, so a radius of 0.5
        // spans 2 * 0.5 * 0.5 = 0.5 units in x and 0.5 in y.
        if (W > H)
            fx = H / W, fy = 1.0f;
        else
            fx = 1.0f, fy = H > 0.0f ? W / H : 1.0f;
    }
    else
    {
        // Two radii that overrun their shared side are scaled down in proportion: 8 and 4 on a
        // side of 10 become about 6.67 and 3.33. Radii only shrink here, so a side fitted by an
        // earlier call still fits after the later ones.
        auto fit = [](float& a, float& b, float side)
        {
            if (a + b > side)
            {
                const float k = side / (a + b);
                a *= k, b *= k;
            }
        };
        fit(tl, tr, W);
        fit(bl, br, W);
        fit(tl, bl, H);
        fit(tr, br, H);
        ex = W * 0.5f, ey = H * 0.5f;
        hx = hy = fx = fy = 1.0f;
    }

    const int n = 4 * m;
    std::vector<Vec2> outline(n); // normalised frame
    for (int i = 0; i < m; ++i)
    {
        const float phi = static_cast<float>(i) * glm::half_pi<float>() / static_cast<float>(m - 1);
        const float c = std::cos(phi), s = std::sin(phi);
        // Sine and cosine swap roles from one corner to the next so that every arc runs clockwise
        // and ends where the straight edge to the next begins. The top-left arc goes from (-ex, ey
        // - tl) to (-ex + tl, ey) when fx and fy are 1.
        outline[i] = {-ex + fx * tl * (1 - c), ey - fy * tl * (1 - s)};
        outline[m + i] = {ex - fx * tr * (1 - s), ey - fy * tr * (1 - c)};
        outline[2 * m + i] = {ex - fx * br * (1 - c), -ey + fy * br * (1 - s)};
        outline[3 * m + i] = {-ex + fx * bl * (1 - s), -ey + fy * bl * (1 - c)};
    }

    // Clearing first lets one mesh be refilled repeatedly: the triangles are appended below, and
    // old colours or uv2 of another length would make the mesh invalid.
    mesh.Clear();
    const int count = o.doubleSided ? 2 * (n + 1) : n + 1;
    mesh.vertices.resize(count);
    mesh.normals.resize(count);
    if (o.createUv) mesh.uv.resize(count);
    mesh.vertices[0] = {C.x * S, C.y * S, 0.0f};
    if (o.createUv) mesh.uv[0] = {0.5f, 0.5f};
    for (int k = 0; k < n; ++k)
    {
        const Vec2 p = outline[k];
        mesh.vertices[k + 1] = {(C.x + hx * p.x) * S, (C.y + hy * p.y) * S, 0.0f};
        if (o.createUv)
        {
            // The percentage frame already spans -1 to 1; scene units are divided by the half
            // side. A side of zero length maps to the middle of the texture rather than dividing
            // by zero.
            const Vec2 q = o.usePercentage ? p : Vec2(W > 0 ? 2 * p.x / W : 0, H > 0 ? 2 * p.y / H : 0);
            mesh.uv[k + 1] = {0.5f + 0.5f * q.x, 0.5f + 0.5f * q.y};
        }
    }
    for (int k = 0; k <= n; ++k)
        mesh.normals[k] = {0, 0, -1};
    if (o.doubleSided)
    {
        for (int k = 0; k <= n; ++k)
        {
            // The centre is copied to n + 1 and the outline in reverse after it. With n = 32,
            // vertex 34 copies 32 and vertex 65 copies 1.
            const int back = n + 1 + k, front = k == 0 ? 0 : n + 1 - k;
            mesh.vertices[back] = mesh.vertices[front];
            mesh.normals[back] = {0, 0, 1};
            if (o.createUv)
            {
                Vec2 t = mesh.uv[front];
                if (o.flipBackFaceUv) t.x = 1.0f - t.x;
                mesh.uv[back] = t;
            }
        }
    }

    auto tri = [&mesh](int a, int b, int c)
    {
        mesh.triangles.push_back(static_cast<std::uint32_t>(a));
        mesh.triangles.push_back(static_cast<std::uint32_t>(b));
        mesh.triangles.push_back(static_cast<std::uint32_t>(c));
    };
    for (int k = 1; k < n; ++k)
        tri(0, k, k + 1);
    // Closes the fan from the last outline point back to the first.
    tri(0, n, 1);
    if (o.doubleSided)
    {
        // The back outline is already reversed, so the same fan order winds clockwise when seen
        // from behind.
        for (int k = 2; k <= n; ++k)
            tri(n + 1, n + k, n + k + 1);
        tri(n + 1, 2 * n + 1, n + 2);
    }

    if (o.middleCenter)
    {
        for (Vec3& v : mesh.vertices)
            v -= Vec3(W * 0.5f, H * 0.5f, 0.0f);
        mesh.bounds = Aabb::FromMinMax({-W * 0.5f, -H * 0.5f, 0}, {W * 0.5f, H * 0.5f, 0});
    }
    else
    {
        mesh.RecalculateBounds();
    }
}

std::shared_ptr<Mesh> Mesh::Ring(int segments, float innerRadius, float ringWidth)
{
    const int N = segments >= 1 ? segments : 60;
    const float r = std::max(innerRadius, 0.0f);
    const float R = r + (ringWidth > 0.0f ? ringWidth : 50.0f);
    auto mesh = std::make_shared<Mesh>();
    // Outer points fill 0 to N and inner points N + 1 to 2N + 1; each circle has one extra point
    // that closes it.
    mesh->vertices.resize(2 * N + 2);
    mesh->uv.resize(2 * N + 2);
    float theta = 0.0f; // accumulated in single precision, degrees
    for (int k = 0; k <= N; ++k)
    {
        const float rad = glm::radians(theta);
        const float s = std::sin(rad), c = std::cos(rad);
        mesh->vertices[k] = {R * s, -R * c, 0.0f};
        mesh->vertices[N + 1 + k] = {r * s, -r * c, 0.0f};
        // The uv does not depend on innerRadius: inner points sit at 0 and outer ones on a circle
        // of radius 0.5, so the texture stretches from the inner edge to the outer one.
        mesh->uv[k] = {0.5f * s, -0.5f * c};
        mesh->uv[N + 1 + k] = {0.0f, 0.0f};
        theta += 360.0f / static_cast<float>(N);
    }
    // The closing points repeat the first exactly, whatever the rounding of the angle sum.
    mesh->vertices[N] = mesh->vertices[0];
    mesh->vertices[2 * N + 1] = mesh->vertices[N + 1];
    mesh->uv[N] = mesh->uv[0];
    for (int i = 0; i < N; ++i)
    {
        const auto n = static_cast<std::uint32_t>(i), u = static_cast<std::uint32_t>(N);
        // Two triangles per step: with N = 4 the first step gives (0, 5, 1) and (1, 5, 6). When
        // the inner radius is 0 the second has no area and adds nothing to the normals.
        mesh->triangles.insert(mesh->triangles.end(), {n, u + 1 + n, n + 1, n + 1, u + 1 + n, u + 2 + n});
    }
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments, float radius, float height, bool caps)
{
    const int N = std::max(segments, 3);
    const float h = height * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    // Side: a seam column at both u = 0 and u = 1 so the texture wraps cleanly.
    for (int k = 0; k <= N; ++k)
    {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(N);
        const Vec3 dir{std::sin(a), 0.0f, -std::cos(a)};
        const float u = static_cast<float>(k) / static_cast<float>(N);
        mesh->vertices.push_back(dir * radius + Vec3(0, -h, 0));
        mesh->vertices.push_back(dir * radius + Vec3(0, h, 0));
        mesh->uv.push_back({u, 0.0f});
        mesh->uv.push_back({u, 1.0f});
        mesh->normals.push_back(dir);
        mesh->normals.push_back(dir);
    }
    for (int k = 0; k < N; ++k)
    {
        const auto b = static_cast<std::uint32_t>(2 * k);
        // Each column holds a bottom and a top vertex, so column k starts at 2k and the next one
        // at 2k + 2.
        mesh->triangles.insert(mesh->triangles.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    if (caps)
    {
        // Caps get rim vertices of their own, because the side's vertices carry outward normals
        // and sharing them would smooth the edge away.
        for (const float y : {-h, h})
        {
            const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
            const Vec3 normal{0.0f, y > 0 ? 1.0f : -1.0f, 0.0f};
            mesh->vertices.push_back({0, y, 0});
            mesh->uv.push_back({0.5f, 0.5f});
            mesh->normals.push_back(normal);
            for (int k = 0; k <= N; ++k)
            {
                const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(N);
                mesh->vertices.push_back({std::sin(a) * radius, y, -std::cos(a) * radius});
                mesh->uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
                mesh->normals.push_back(normal);
            }
            for (int k = 0; k < N; ++k)
            {
                const auto a = centre + 1 + static_cast<std::uint32_t>(k);
                // The rim runs the same way round on both caps, so the top one reverses the order
                // to face up.
                if (y > 0)
                    mesh->triangles.insert(mesh->triangles.end(), {centre, a + 1, a});
                else
                    mesh->triangles.insert(mesh->triangles.end(), {centre, a, a + 1});
            }
        }
    }
    // Only the bounds are derived here; the normals were set exactly above, and recalculating them
    // would replace the smooth side normals with averages of flat faces.
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine
