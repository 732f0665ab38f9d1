#pragma once

#include "engine/core/Math.h"

namespace engine
{
class SlicedSprite;
}

namespace pelluvia
{

// Sizes the widgets' sliced sprites in scene units whatever their pixels per unit: the drawn
// rectangle and the size of the slice borders (round corners) are set separately.
class SlicedSizing final
{
public:
    SlicedSizing() = delete;

    // The sprite draws `size`, with its borders scaled as if the whole picture were `pictureHeight`
    // high (a pill whose ends are round: the height of the sprite). Nothing without a sprite.
    static void SetSize(engine::SlicedSprite& sprite, engine::Vec2 size, float pictureHeight);
    // The sprite draws `size`, its top and bottom borders (round corners) `corner` units high.
    // Nothing without a sprite or a top border.
    static void SetSizeWithCorner(engine::SlicedSprite& sprite, engine::Vec2 size, float corner);
    // How high the sprite draws its top border, in its local units; 0 without a sprite.
    static float Corner(const engine::SlicedSprite& sprite);
};

} // namespace pelluvia
