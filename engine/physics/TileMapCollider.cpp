/*
 * Stores a grid of solid flags and answers world-space questions about it: the box it spans,
 * whether another box touches a solid cell, and where a ray enters one. SetCells replaces size,
 * cell size and flags together, so the queries can rely on the flags matching the size. Box and
 * ray queries bring their input into the object's local space, divide by the cell size and go on
 * in cell units, reading the flags through IsSolid. An empty grid has width and height 0 and
 * yields no overlap and no hit.
 */
#include "engine/physics/TileMapCollider.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

void TileMapCollider::SetCells(int w, int h, std::vector<std::uint8_t> solid, Vec2 cellSizeUnits)
{
    // The signs are checked before the sizes are widened, so a negative size never becomes a huge
    // unsigned one, and the product is taken in size_t so it does not overflow int. A 3 x 2 grid
    // needs exactly 6 flags.
    const bool fits = w > 0 && h > 0 && cellSizeUnits.x > 0.0f && cellSizeUnits.y > 0.0f &&
                      solid.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    width = fits ? w : 0;
    height = fits ? h : 0;
    // An empty grid still gets a non-zero cell size, because the queries divide by it.
    cellSize = fits ? cellSizeUnits : Vec2(1.0f);
    cells = fits ? std::move(solid) : std::vector<std::uint8_t>();
}

bool TileMapCollider::IsSolid(int column, int row) const
{
    // Cells outside the grid count as open, which also keeps the index below within the flags.
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
    // In a grid 4 cells wide, column 1 of row 2 is flag 2 * 4 + 1 = 9.
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)] != 0;
}

engine::Bounds TileMapCollider::Bounds() const
{
    const Object& o = GetObject();
    const Vec3 a = o.TransformPoint({0.0f, 0.0f, 0.0f});
    const Vec3 b = o.TransformPoint(
        {cellSize.x * static_cast<float>(width), cellSize.y * static_cast<float>(height), 0.0f});
    // A negative scale swaps the corners, so the lower and upper value are chosen per axis.
    Vec3 lo = glm::min(a, b);
    Vec3 hi = glm::max(a, b);
    // No depth: the grid meets everything in front of and behind it.
    lo.z = -1.0e6f;
    hi.z = 1.0e6f;
    return engine::Bounds::FromMinMax(lo, hi);
}

bool TileMapCollider::OverlapsBounds(const engine::Bounds& box) const
{
    const Object& o = GetObject();
    const Vec3 a = o.InverseTransformPoint(box.Min());
    const Vec3 b = o.InverseTransformPoint(box.Max());
    const Vec3 lo = glm::min(a, b);
    const Vec3 hi = glm::max(a, b);
    // With cells of 0.5, a lower edge at 1.2 gives floor(2.4) = column 2. An upper edge exactly at
    // 2.0 gives column 4, so a box that just touches a cell's lower side counts as meeting it. In
    // an empty grid the upper limit is -1 and the loops do not run.
    const int c0 = std::max(0, static_cast<int>(std::floor(lo.x / cellSize.x)));
    const int c1 = std::min(width - 1, static_cast<int>(std::floor(hi.x / cellSize.x)));
    const int r0 = std::max(0, static_cast<int>(std::floor(lo.y / cellSize.y)));
    const int r1 = std::min(height - 1, static_cast<int>(std::floor(hi.y / cellSize.y)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (IsSolid(c, r)) return true;
    return false;
}

std::optional<RaycastHit> TileMapCollider::RaycastShape(const Ray& ray, float maxDistance) const
{
    if (width == 0 || height == 0) return std::nullopt;
    const Object& o = GetObject();
    // In cell units: position p(t) = origin + t * dir, t in world units along the ray.
    const Vec3 lo3 = o.InverseTransformPoint(ray.origin);
    const Vec3 ld3 = o.InverseTransformDirection(ray.direction);
    const double ox = lo3.x / cellSize.x, oy = lo3.y / cellSize.y;
    const double dx = ld3.x / cellSize.x, dy = ld3.y / cellSize.y;
    // A ray straight along z crosses no cell border, so it has no side to hit.
    if (dx == 0.0 && dy == 0.0) return std::nullopt;

    // Clip to the grid's rectangle.
    double enter = 0.0;
    // The part of the ray inside the grid starts as [0, maxDistance] and each axis narrows it.
    // From x = -2 with dx = 1 and width 4, the crossings are 2 and 6; a maxDistance of 5 leaves
    // [2, 5].
    double leave = maxDistance;
    const double lim[2] = {static_cast<double>(width), static_cast<double>(height)};
    const double org[2] = {ox, oy};
    const double dir[2] = {dx, dy};
    for (int k = 0; k < 2; ++k)
    {
        if (dir[k] == 0.0)
        {
            // Without movement on this axis the ray stays in or out of the grid's band for its
            // whole length, and a division by zero is avoided.
            if (org[k] < 0.0 || org[k] >= lim[k]) return std::nullopt;
            continue;
        }
        double t0 = (0.0 - org[k]) / dir[k];
        double t1 = (lim[k] - org[k]) / dir[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave) return std::nullopt;

    const int stepX = dx > 0.0 ? 1 : -1;
    const int stepY = dy > 0.0 ? 1 : -1;
    const double startX = ox + dx * enter;
    const double startY = oy + dy * enter;
    int cx = std::clamp(static_cast<int>(std::floor(startX)), 0, width - 1);
    int cy = std::clamp(static_cast<int>(std::floor(startY)), 0, height - 1);
    // A ray that leaves a cell through its far side while moving backwards starts in the cell below.
    if (dx < 0.0 && startX == std::floor(startX) && enter > 0.0) cx = std::max(0, cx - 1);
    if (dy < 0.0 && startY == std::floor(startY) && enter > 0.0) cy = std::max(0, cy - 1);

    const double inf = std::numeric_limits<double>::infinity();
    const double deltaX = dx != 0.0 ? std::abs(1.0 / dx) : inf;
    const double deltaY = dy != 0.0 ? std::abs(1.0 / dy) : inf;
    // Distance to the next column border: the right one when moving up the columns, the left one
    // when moving down. From ox = 0.25 in column 0 with dx = 0.5 it is 0.75 / 0.5 = 1.5, and
    // deltaX = 2 puts the one after at 3.5.
    double nextX = dx != 0.0 ? ((stepX > 0 ? cx + 1 : cx) - ox) / dx : inf;
    double nextY = dy != 0.0 ? ((stepY > 0 ? cy + 1 : cy) - oy) / dy : inf;

    // Entering from outside the grid counts as entering the first cell through its face.
    int lastAxis = -1;
    // If the crossing of the near x side matches `enter`, the ray came in through a column side
    // (axis 0), otherwise through a row side (axis 1). At a corner x wins.
    if (enter > 0.0)
        lastAxis = (dx != 0.0 && std::abs(((dx > 0 ? 0.0 : lim[0]) - ox) / dx - enter) < 1e-9) ? 0 : 1;
    bool insideRun = enter <= 0.0 && IsSolid(cx, cy);
    double t = enter;
    for (;;)
    {
        const bool solid = IsSolid(cx, cy);
        if (solid && !insideRun && t <= maxDistance && lastAxis >= 0)
        {
            RaycastHit hit;
            hit.distance = static_cast<float>(t);
            hit.point = ray.GetPoint(hit.distance);
            Vec3 n(0.0f);
            if (lastAxis == 0)
                n.x = stepX > 0 ? -1.0f : 1.0f;
            else
                n.y = stepY > 0 ? -1.0f : 1.0f;
            // The normal faces against the ray. If the transform flattens it to zero length it
            // cannot be normalised, so the local one is used.
            const Vec3 world = o.TransformDirection(n);
            hit.normal = glm::length(world) > 0.0f ? glm::normalize(world) : n;
            return hit;
        }
        // The first open cell ends the starting run: along solid, solid, open, solid, a ray
        // starting in the first cell hits the fourth.
        if (!solid) insideRun = false;
        // Crosses whichever border comes first. On a tie the row moves first, so a ray through a
        // cell corner visits a side neighbour before the diagonal cell.
        if (nextX < nextY)
        {
            t = nextX;
            nextX += deltaX;
            cx += stepX;
            lastAxis = 0;
        }
        else
        {
            t = nextY;
            nextY += deltaY;
            cy += stepY;
            lastAxis = 1;
        }
        if (t > leave || cx < 0 || cy < 0 || cx >= width || cy >= height) return std::nullopt;
    }
}

} // namespace engine
