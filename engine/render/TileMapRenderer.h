#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine
{

// Draws one tile layer: a grid of tiles cut from an atlas texture whose tiles are tilePixels
// square, left to right and top to bottom. Cell (column, row) covers [column, column + 1) x
// [row, row + 1) times tileSize in local units, row 0 at the bottom; a cell's value is its tile
// index in the atlas, or -1 for none. All tiles of the layer go into one draw command; only the
// cells inside the drawing camera's view box are built.
class TileMapRenderer final : public Cloneable<TileMapRenderer, Drawable>
{
public:
    std::shared_ptr<Texture> atlas;
    int tilePixels = 32;
    Vec2 tileSize{2.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    // `tiles` holds width x height indexes, row by row from the bottom; a size that does not
    // match leaves the layer empty.
    void SetTiles(int width, int height, std::vector<int> tiles);
    int TileAt(int column, int row) const;
    int Width() const { return width; }
    int Height() const { return height; }

    void Build(DrawBuilder& out) const override;

private:
    int width = 0;
    int height = 0;
    std::vector<int> cells;
};

} // namespace engine
