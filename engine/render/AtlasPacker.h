#pragma once

#include "engine/core/Math.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine
{

// Packs pictures into one atlas of at most maxSize x maxSize pixels with `padding` pixels
// between them (shelves, tallest first). When they do not fit, every picture is shrunk by
// the same factor until they do.
class AtlasPacker final
{
public:
    struct Layout
    {
        int width = 0;
        int height = 0;
        float scale = 1.0f;         // applied to every picture
        std::vector<RectInt> rects; // in input order, atlas pixels
    };
    struct Atlas
    {
        std::shared_ptr<Texture> texture;
        std::vector<Rect> uvRects; // normalised, in input order
        std::vector<RectInt> pixelRects;
        float scale = 1.0f;
    };

    // nullopt when a size is not positive or nothing fits even shrunk to one pixel.
    static std::optional<Layout> Pack(std::span<const RectInt> sizes, int maxSize, int padding);
    // Copies the textures (null entries count as 1 x 1 white) into a new RGBA32 atlas, named by
    // the names of the textures it holds, one a line in input order (unnamed ones leave an empty
    // line), so what is drawn from the atlas still tells which pictures it shows.
    static std::optional<Atlas> PackTextures(std::span<const std::shared_ptr<Texture>> textures, int maxSize,
                                             int padding);
};

} // namespace engine
