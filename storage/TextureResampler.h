#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

// Resizes a texture in place for the reduced image set, with optional colour correction, box
// blur and the red fix (strong reds toned down before scaling). Rows are spread over worker
// threads (up to the processor count) that write disjoint rows; the call returns when all are
// done. Colours are not clamped until they are written back.
class TextureResampler final
{
public:
    TextureResampler() = delete;

    // Nearest source pixel.
    static void Point(engine::Texture& texture, int newWidth, int newHeight, const engine::Color& multiplier,
                      int blurMode, bool redFix);
    // Bilinear between the four neighbours (clamped at the last row and column).
    static void Bilinear(engine::Texture& texture, int newWidth, int newHeight,
                         const engine::Color& multiplier, int blurMode, bool redFix);

    // Each pixel's red, green and blue become the mean of the pixel and its neighbours inside
    // the image, all read from the unblurred pixels; alpha stays.
    static void BoxBlur(std::vector<engine::Color>& pixels, int width, int height);
    // Red above 0.6 with green below 0.32 and blue below 0.3 becomes (0.48, 0.4, 0.1).
    static void RedFix(std::vector<engine::Color>& pixels);

private:
    static void Resample(engine::Texture& texture, int newWidth, int newHeight,
                         const engine::Color& multiplier, int blurMode, bool redFix, bool bilinear);
};

} // namespace pelluvia
