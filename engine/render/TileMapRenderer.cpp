/*
 * Keeps a row-major grid of atlas tile indexes and turns the cells in view into tinted rectangles
 * that share one draw state. SetTiles keeps the cell count equal to width times height, and TileAt
 * and Build index the vector relying on that. Build sets the state first, then narrows the cell
 * range to the view box carried into local space, then emits a rectangle for each cell that holds
 * a valid tile.
 */
#include "engine/render/TileMapRenderer.h"

#include "engine/render/Color32.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void TileMapRenderer::SetTiles(int w, int h, std::vector<int> tiles)
{
    // The sign tests come first, as a negative int would convert to a huge size; multiplying as
    // size_t avoids int overflow on large grids.
    const bool fits =
        w > 0 && h > 0 && tiles.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    width = fits ? w : 0;
    height = fits ? h : 0;
    cells = fits ? std::move(tiles) : std::vector<int>();
}

int TileMapRenderer::TileAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= width || row >= height) return -1;
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)];
}

void TileMapRenderer::Build(DrawBuilder& out) const
{
    if (!atlas || atlas->IsDestroyed() || tilePixels <= 0 || atlas->Width() < tilePixels) return;
    DrawState state = DrawState::FromMaterial(material.get(), atlas.get());
    state.uvTransform = {1.0f, 1.0f, 0.0f, 0.0f};
    out.SetState(state);
    // Whole tiles only: a 100 pixel wide atlas of 32 pixel tiles has 3 columns, and the last 4
    // pixels belong to no tile.
    const int columns = atlas->Width() / tilePixels;
    const int rows = atlas->Height() / tilePixels;
    if (columns <= 0 || rows <= 0) return;
    const float du = static_cast<float>(tilePixels) / static_cast<float>(atlas->Width());
    const float dv = static_cast<float>(tilePixels) / static_cast<float>(atlas->Height());
    const Color32 tint = Color32::From(color);
    // Only the cells the camera may see: a big level has most of its tiles off screen.
    int c0 = 0, c1 = width, r0 = 0, r1 = height;
    const Aabb& view = out.ViewBox();
    if (!view.empty && tileSize.x > 0.0f && tileSize.y > 0.0f)
    {
        Aabb local;
        const Mat4 worldToLocal = glm::inverse(out.LocalToWorld());
        // The bits of i choose min or max per axis, which visits the 8 corners; under a rotation
        // any of them may be the outermost in local space.
        for (int i = 0; i < 8; ++i)
            local.Encapsulate(
                Vec3(worldToLocal * Vec4(i & 1 ? view.max.x : view.min.x, i & 2 ? view.max.y : view.min.y,
                                         i & 4 ? view.max.z : view.min.z, 1.0f)));
        // Clamping before the cast matters, as converting a float beyond int's range is undefined.
        // The limits -1 and count mark positions outside the grid: with width 10, a view wholly to
        // the right gives c0 = 10 and c1 = 10, one wholly to the left c0 = 0 and c1 = 0, so no
        // column is built.
        const auto cell = [](float at, float size, int count)
        { return static_cast<int>(std::clamp(std::floor(at / size), -1.0f, static_cast<float>(count))); };
        c0 = std::max(0, cell(local.min.x, tileSize.x, width));
        c1 = std::min(width, cell(local.max.x, tileSize.x, width) + 1);
        r0 = std::max(0, cell(local.min.y, tileSize.y, height));
        r1 = std::min(height, cell(local.max.y, tileSize.y, height) + 1);
    }
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c)
        {
            const int tile = cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(c)];
            if (tile < 0 || tile >= columns * rows) continue;
            // Atlas rows count from the top of the picture; texture coordinates from its bottom.
            const float u0 = static_cast<float>(tile % columns) * du;
            // With 4 columns and dv 0.25, tile 5 is in column 1, row 1: v1 is 0.75 and the tile
            // spans v from 0.5 to 0.75.
            const float v1 = 1.0f - static_cast<float>(tile / columns) * dv;
            const Vec2 lo{static_cast<float>(c) * tileSize.x, static_cast<float>(r) * tileSize.y};
            out.Rectangle(lo, lo + tileSize, {u0, v1 - dv}, {u0 + du, v1}, tint);
        }
}

} // namespace engine
