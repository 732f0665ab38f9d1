#include "engine/render/TileMapRenderer.h"

#include "engine/render/Color32.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"

namespace engine
{

void TileMapRenderer::SetTiles(int w, int h, std::vector<int> tiles)
{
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
    const int columns = atlas->Width() / tilePixels;
    const int rows = atlas->Height() / tilePixels;
    if (columns <= 0 || rows <= 0) return;
    const float du = static_cast<float>(tilePixels) / static_cast<float>(atlas->Width());
    const float dv = static_cast<float>(tilePixels) / static_cast<float>(atlas->Height());
    const Color32 tint = Color32::From(color);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
        {
            const int tile = cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(c)];
            if (tile < 0 || tile >= columns * rows) continue;
            // Atlas rows count from the top of the picture; texture coordinates from its bottom.
            const float u0 = static_cast<float>(tile % columns) * du;
            const float v1 = 1.0f - static_cast<float>(tile / columns) * dv;
            const Vec2 lo{static_cast<float>(c) * tileSize.x, static_cast<float>(r) * tileSize.y};
            out.Rectangle(lo, lo + tileSize, {u0, v1 - dv}, {u0 + du, v1}, tint);
        }
}

} // namespace engine
