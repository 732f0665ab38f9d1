/*
 * Scales a texture by reading its pixels into memory, resampling them and writing them back into
 * the same texture at the new size. Point and Bilinear differ only in the flag they hand to
 * Resample, which runs the whole sequence in a fixed order: red fix, blur mode 1, scaling,
 * multiplier, blur mode 2. Only the scaling is spread over threads, which share the source for
 * reading.
 */
#include "storage/TextureResampler.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace pelluvia
{

void TextureResampler::Point(engine::Texture& texture, int newWidth, int newHeight,
                             const engine::Color& multiplier, int blurMode, bool redFix)
{
    Resample(texture, newWidth, newHeight, multiplier, blurMode, redFix, false);
}

void TextureResampler::Bilinear(engine::Texture& texture, int newWidth, int newHeight,
                                const engine::Color& multiplier, int blurMode, bool redFix)
{
    Resample(texture, newWidth, newHeight, multiplier, blurMode, redFix, true);
}

void TextureResampler::BoxBlur(std::vector<engine::Color>& pixels, int width, int height)
{
    const std::vector<engine::Color> source = pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float r = 0.0f, g = 0.0f, b = 0.0f;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Neighbours outside the image are skipped, not clamped: in a 3 by 3 image a
                    // corner averages 4 pixels, an edge 6 and the middle 9. The pixel itself is
                    // counted, so the divisor is at least 1.
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const engine::Color& c = source[static_cast<std::size_t>(ny) * width + nx];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++count;
                }
            engine::Color& out = pixels[static_cast<std::size_t>(y) * width + x];
            out.r = r / count;
            out.g = g / count;
            out.b = b / count;
        }
}

void TextureResampler::RedFix(std::vector<engine::Color>& pixels)
{
    for (auto& c : pixels)
        if (c.r > 0.6f && c.g < 0.32f && c.b < 0.3f)
        {
            c.r = 0.48f;
            c.g = 0.4f;
            c.b = 0.1f;
        }
}

void TextureResampler::Resample(engine::Texture& texture, int newWidth, int newHeight,
                                const engine::Color& multiplier, int blurMode, bool redFix, bool bilinear)
{
    const int w = texture.Width();
    const int h = texture.Height();
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    std::vector<engine::Color> source = texture.GetPixels({0, 0, w, h});
    if (redFix) RedFix(source);
    if (blurMode == 1) BoxBlur(source, w, h);

    // Bilinear sampling spreads over w - 1 to leave room for the right neighbour: 4 pixels to 8
    // give a ratio of 0.375, so x = 7 lands at 2.625, between columns 2 and 3. Point sampling uses
    // the full width: 4 pixels to 2 give a ratio of 2 and read columns 0 and 2.
    const float ratioX = bilinear ? static_cast<float>(w - 1) / newWidth : static_cast<float>(w) / newWidth;
    const float ratioY = bilinear ? static_cast<float>(h - 1) / newHeight : static_cast<float>(h) / newHeight;
    std::vector<engine::Color> target(static_cast<std::size_t>(newWidth) * newHeight);
    // The clamp is needed for a source one pixel wide or high, where the right or lower neighbour
    // does not exist.
    auto at = [&](int x, int y) -> const engine::Color&
    { return source[static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)]; };
    auto fillRows = [&](int first, int end)
    {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < newWidth; ++x)
            {
                engine::Color& out = target[static_cast<std::size_t>(y) * newWidth + x];
                if (bilinear)
                {
                    const float fx = x * ratioX;
                    const float fy = y * ratioY;
                    const int xf = static_cast<int>(std::floor(fx));
                    const int yf = static_cast<int>(std::floor(fy));
                    const engine::Color top = engine::Color::Lerp(at(xf, yf), at(xf + 1, yf), fx - xf);
                    const engine::Color bottom =
                        engine::Color::Lerp(at(xf, yf + 1), at(xf + 1, yf + 1), fx - xf);
                    out = engine::Color::Lerp(top, bottom, fy - yf);
                }
                else
                {
                    // The row is cut to a whole number before it is multiplied by w; a fractional
                    // row would start the read partway along a line.
                    const auto rowStart = static_cast<std::size_t>(static_cast<int>(ratioY * y)) * w;
                    const auto index = static_cast<std::size_t>(static_cast<float>(rowStart) + ratioX * x);
                    out = source[std::min(index, source.size() - 1)];
                }
            }
    };

    // hardware_concurrency may return 0, hence the floor of 1. The cap at newHeight gives each
    // slice at least one row.
    const int cores =
        std::min(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), newHeight);
    if (cores < 2)
        fillRows(0, newHeight);
    else
    {
        // The calling thread takes the last slice with the remainder: 10 rows on 4 cores give
        // three threads 2 rows each and leave rows 6 to 9 here.
        const int slice = newHeight / cores;
        std::vector<std::thread> threads;
        for (int i = 0; i < cores - 1; ++i)
            threads.emplace_back(fillRows, i * slice, (i + 1) * slice);
        fillRows((cores - 1) * slice, newHeight);
        // The threads write through references to local data, so target must not be read before
        // they have all ended.
        for (auto& t : threads)
            t.join();
    }

    texture.Resize(newWidth, newHeight);
    // An all-zero multiplier means no correction, not black. With one non-zero component all four
    // apply, so (1, 1, 1, 0) clears alpha.
    if (multiplier.r != 0.0f || multiplier.g != 0.0f || multiplier.b != 0.0f || multiplier.a != 0.0f)
        for (auto& c : target)
        {
            c.r *= multiplier.r;
            c.g *= multiplier.g;
            c.b *= multiplier.b;
            c.a *= multiplier.a;
        }
    if (blurMode == 2) BoxBlur(target, newWidth, newHeight);
    texture.SetPixels({0, 0, newWidth, newHeight}, target);
    texture.Apply();
}

} // namespace pelluvia
