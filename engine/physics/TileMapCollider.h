#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine
{

// A grid of solid cells in its object's x-y plane: the colliding part of one tile layer of
// a tile map. Cell (column, row) spans [column, column + 1) x [row, row + 1) times cellSize in
// local units, row 0 at the bottom; the grid has no depth (rays at every z meet it). The
// object's rotation is ignored: tile maps stand upright and unrotated.
//
// Rays are stepped through the grid cell by cell (cost grows with the ray's length in cells,
// not with the number of tiles), which is what makes thousands of tiles cheap to probe. A ray
// that starts inside solid cells passes through that run of cells and hits the next solid
// cell it enters, as a box does not hit a ray that starts inside it. Triggers overlap the
// grid only where their bounds meet a solid cell (OverlapsBounds).
class TileMapCollider final : public Cloneable<TileMapCollider, Collider>
{
public:
    // Sets the grid: `solid` holds width x height flags, row by row from the bottom. A size
    // that does not match the flags leaves an empty grid.
    void SetCells(int width, int height, std::vector<std::uint8_t> solid, Vec2 cellSizeUnits);
    bool IsSolid(int column, int row) const;
    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 CellSize() const { return cellSize; }

    engine::Bounds Bounds() const override;
    bool OverlapsBounds(const engine::Bounds& box) const override;

private:
    std::optional<RaycastHit> RaycastShape(const Ray& ray, float maxDistance) const override;

    int width = 0;
    int height = 0;
    Vec2 cellSize{1.0f};
    std::vector<std::uint8_t> cells;
};

} // namespace engine
