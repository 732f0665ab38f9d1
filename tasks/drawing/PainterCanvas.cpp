/*
 * Paints strokes, stamps and fills into a canvas of four bytes a pixel, alpha first, its rows laid
 * end to end. Two things can bound the paint: the region map in colorBytes, where 0 means no
 * region, or the canvas's own alpha compared with clickAlfa, which is why several painters write
 * colour and leave alpha alone. The painting methods gather the touched area in `changed`, which
 * TakeChanged hands over. Connected fills share lockMaskPixels, so CreateAreaLockMask has to run
 * before a locked stroke, and a later flood fill that gets under way replaces its flags.
 */
#include "tasks/drawing/PainterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pelluvia
{

namespace
{

// Blends one channel and cuts off the fraction: from 10 to 20 at 0.55 gives 15.5, stored as 15.
// The clamp matters when brushAlphaStrength is above 1, as the result could otherwise leave the
// byte range.
std::uint8_t Lerp(std::uint8_t a, std::uint8_t b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(static_cast<float>(a) +
                                     (static_cast<float>(b) - static_cast<float>(a)) * t);
}

// Compares as ints, so 250 and 5 are 245 apart and do not wrap round. A tolerance of 0 asks for
// equality.
bool Within(std::uint8_t a, std::uint8_t b, std::uint8_t tolerance)
{
    return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance;
}

// Any alpha but 0 counts as opaque here; fully transparent black does not match.
bool OpaqueBlack(engine::Color32 c)
{
    return c.a != 0 && c.r == 0 && c.g == 0 && c.b == 0;
}

} // namespace

// Empties the record as it hands it over, so each call reports only what was marked since the one
// before.
engine::RectInt PainterCanvas::TakeChanged()
{
    const engine::RectInt out = changed;
    changed = {};
    return out;
}

// Clips first, so callers may pass boxes that hang over an edge: on a 100-pixel-wide canvas, a
// span from -7 to 13 is recorded as 0 to 13. Pixels written without a call to this are missing
// from TakeChanged.
void PainterCanvas::MarkChanged(const engine::RectInt& rect)
{
    changed = changed.Union(rect.Intersect({0, 0, texWidth, texHeight}));
}

void PainterCanvas::MarkDisc(int x, int y)
{
    MarkChanged({x - brushSize, y - brushSize, 2 * brushSize, 2 * brushSize});
}

// Off the map, or with no map at all, the answer is 0, the same as for a pixel that belongs to no
// region.
int PainterCanvas::RegionIndex(long long n) const
{
    if (!colorBytes || n < 0 || n >= static_cast<long long>(colorBytes->size())) return 0;
    return (*colorBytes)[static_cast<std::size_t>(n)];
}

// Picks the region's own palette colour while magic paint is on. A region beyond the palette's end
// gets the fallback, as does every region when isDrawingOnly is set.
engine::Color32 PainterCanvas::MagicOr(int k, engine::Color32 fallback) const
{
    if (paintColorMagic && !isDrawingOnly && k >= 0 && k < static_cast<int>(palette.size()))
        return palette[k];
    return fallback;
}

// Leaves p[0] alone, because FillByAlfa, FloodFillAlfa and the clickAlfa tests find an area by its
// alpha; overwriting it would stop a painted area from being found again.
void PainterCanvas::SetRgb(std::size_t n, engine::Color32 c)
{
    std::uint8_t* p = pixels.data() + 4 * n;
    p[1] = c.r;
    p[2] = c.g;
    p[3] = c.b;
}

void PainterCanvas::SetArgb(std::size_t n, engine::Color32 c)
{
    std::uint8_t* p = pixels.data() + 4 * n;
    p[0] = c.a;
    p[1] = c.r;
    p[2] = c.g;
    p[3] = c.b;
}

// Turns the stored order a, r, g, b into Color32's r, g, b, a. There is no range check, so n must
// be a pixel inside the canvas.
engine::Color32 PainterCanvas::CanvasAt(std::size_t n) const
{
    const std::uint8_t* p = pixels.data() + 4 * n;
    return {p[1], p[2], p[3], p[0]};
}

engine::Color32 PainterCanvas::MaskAt(std::size_t n) const
{
    // A mask shorter than the canvas reads as the default colour past its end.
    if (4 * n + 3 >= maskPixels.size()) return {};
    const std::uint8_t* p = maskPixels.data() + 4 * n;
    return {p[1], p[2], p[3], p[0]};
}

// The disc of radius r around (x, y) in its documented order: rows ty = -r .. r - 1, each
// tx = -r .. r - 1, keeping tx² + ty² < r² and the pixels inside the canvas.
template <typename Visit>
void PainterCanvas::ForDisc(int x, int y, Visit visit)
{
    const int r = brushSize;
    // A brush below 1 paints nothing and marks nothing.
    if (r < 1) return;
    const int r2 = r * r;
    for (int ty = -r; ty < r; ++ty)
    {
        const int py = y + ty;
        if (py < 0 || py >= texHeight) continue;
        for (int tx = -r; tx < r; ++tx)
        {
            // The strict comparison trims the outermost row and column: r = 2 leaves the 3 by 3
            // block around the centre, 9 pixels.
            if (tx * tx + ty * ty >= r2) continue;
            const int px = x + tx;
            if (px < 0 || px >= texWidth) continue;
            visit(static_cast<std::size_t>(px) +
                  static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(py));
        }
    }
    // Marks the whole box even when `visit` turned some or all pixels down, so the record may be
    // larger than the paint.
    MarkDisc(x, y);
}

// Disc for a canvas with a region map. The region under the centre decides whether the disc is
// drawn at all, then each pixel's own region decides whether that pixel takes paint.
void PainterCanvas::DrawCircleNew(int x, int y)
{
    const int a =
        InCanvas(x, y) ? RegionIndex(static_cast<long long>(x) + static_cast<long long>(texWidth) * y) : 0;
    engine::Color32 color = MagicOr(a, paintColor);
    const int start = StartRegion();
    // With countur on, a disc whose centre has left the start region is dropped whole, so a stroke
    // that crosses an outline does not paint back over it from the far side.
    if (countur && (a == 0 || a != start)) return;
    if (useAdditiveColors) return;
    ForDisc(x, y,
            [&](std::size_t n)
            {
                const int k = RegionIndex(static_cast<long long>(n));
                // The start region takes paint in either mode. Other regions take it only with
                // countur off, and pixels of region 0 only when the start is 0 too.
                if (k != start && (k == 0 || countur)) return;
                // `color` carries over between pixels: where a region has no palette colour, the
                // last one picked in this disc is used again.
                color = MagicOr(k, color);
                SetRgb(n, color);
            });
}

// Disc for a canvas without a region map, bounded by alpha instead. Pixels with alpha 254 or 255
// are left alone, and with countur on only those whose alpha equals clickAlfa are painted.
void PainterCanvas::DrawCircleMy(int x, int y)
{
    const float s = brushAlphaStrength * static_cast<float>(paintColor.a) / 255.0f;
    ForDisc(x, y,
            [&](std::size_t n)
            {
                std::uint8_t* p = pixels.data() + 4 * n;
                if (p[0] > 253 || (countur && p[0] != clickAlfa)) return;
                if (!useAdditiveColors)
                {
                    SetRgb(n, paintColor);
                    return;
                }
                // Additive paint moves colour part of the way and keeps alpha: at strength 0.5, a
                // channel of 100 under paint of 200 becomes 150.
                p[1] = Lerp(p[1], paintColor.r, s);
                p[2] = Lerp(p[2], paintColor.g, s);
                p[3] = Lerp(p[3], paintColor.b, s);
            });
}

void PainterCanvas::DrawLine(engine::Vec2 start, engine::Vec2 end)
{
    const int x0 = static_cast<int>(start.x), y0 = static_cast<int>(start.y);
    const int x1 = static_cast<int>(end.x), y1 = static_cast<int>(end.y);
    // The thick line tells areas apart by the region map, so without one the stroke falls back to
    // discs.
    if (drawLineUseCircles || !colorBytes)
        DrawLineUseCircle(x0, y0, x1, y1);
    else
        DrawThickLine(x0, y0, x1, y1, static_cast<float>(brushSize));
}

// Walks the line pixel by pixel with an integer error term and calls `stamp` at intervals. The
// ends get no stamp of their own: one lands there only if the count happens to run out on that
// pixel.
template <typename Stamp>
void PainterCanvas::StampLine(engine::Vec2 start, engine::Vec2 end, Stamp stamp)
{
    int x = static_cast<int>(start.x), y = static_cast<int>(start.y);
    const int x1 = static_cast<int>(end.x), y1 = static_cast<int>(end.y);
    const int dx = std::abs(x1 - x), dy = std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx - dy;
    int c = 0;
    while (true)
    {
        ++c;
        // With brushSize 10 every sixth pixel is stamped, the start counting as the first. Brushes
        // of 0 or 1 stamp every pixel.
        if (c > brushSize / 2)
        {
            stamp(x, y);
            c = 0;
        }
        if (x == x1 && y == y1) break;
        // Taken once before both tests, so one round can step in x and in y and move diagonally.
        const int e2 = 2 * err;
        if (e2 > -dy)
        {
            err -= dy;
            x += sx;
        }
        if (e2 < dx)
        {
            err += dx;
            y += sy;
        }
    }
}

void PainterCanvas::DrawLineUseCircle(int x0, int y0, int x1, int y1)
{
    const engine::Vec2 a{static_cast<float>(x0), static_cast<float>(y0)};
    const engine::Vec2 b{static_cast<float>(x1), static_cast<float>(y1)};
    if (colorBytes)
        StampLine(a, b, [this](int x, int y) { DrawCircleNew(x, y); });
    else
        StampLine(a, b, [this](int x, int y) { DrawCircleMy(x, y); });
}

// Fills a band by drawing many one-pixel lines side by side, working outwards from the centre line
// in pairs. Each side gets about `thickness` lines, so it acts as a half-width, in keeping with
// the disc radius. Region and colour are fixed once from the start point; DrawPointColor may still
// swap the colour region by region.
void PainterCanvas::DrawThickLine(int x0, int y0, int x1, int y1, float thickness)
{
    const int startIndex =
        InCanvas(x0, y0) ? RegionIndex(static_cast<long long>(x0) + static_cast<long long>(texWidth) * y0)
                         : 0;
    const engine::Color32 color = MagicOr(startIndex, paintColor);
    const int byteNum = StartRegion();
    const int dx = x1 - x0, dy = y1 - y0;
    // Strokes up to 1.2 brush sizes long are skipped: with brushSize 20, anything up to 24 pixels
    // draws nothing here.
    if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) <= 1.2f * static_cast<float>(brushSize)) return;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    constexpr float coef = 0.7f;
    // A stroke nearer the horizontal stacks its lines vertically; the others, exact diagonals
    // included, stack them sideways below.
    if (adx != 0 && ady < adx)
    {
        const float q = static_cast<float>(ady) / static_cast<float>(adx);
        // A slanting band stacked along one axis comes out thinner, so the count grows with the
        // slope: thickness 20 at slope 0.5 gives t = 25 and r = 8.
        const float t = thickness * 0.5f * q + thickness;
        const int r = static_cast<int>(q * t * coef);
        for (int i = 0; static_cast<float>(i) < t; ++i)
        {
            const float f = static_cast<float>(i) / t;
            // Slides each line along the stroke in proportion to its distance from the centre, so
            // the band's ends stand nearly square to it. With t = 25 and r = 8 going right and
            // towards larger y, the last line (i = 24) starts at an offset of (7, -17).
            const int a = static_cast<int>(f * static_cast<float>(sx * r));
            const int b = static_cast<int>(f * static_cast<float>(sy * r));
            // The direction in y decides which way each side slides; with the wrong sign the ends
            // would lean further instead of squaring up.
            if (y0 < y1)
            {
                bline(x0 + a, y0 - i + b, x1 + a, y1 - i + b, color, byteNum);
                bline(x0 - a, y0 + i - b, x1 - a, y1 + i - b, color, byteNum);
            }
            else
            {
                bline(x0 - a, y0 - i - b, x1 - a, y1 - i - b, color, byteNum);
                bline(x0 + a, y0 + i + b, x1 + a, y1 + i + b, color, byteNum);
            }
        }
        return;
    }
    // Past the branch above, equal y means that both ends coincide, and ady would be a zero
    // divisor.
    if (y0 == y1) return;
    const float q = static_cast<float>(adx) / static_cast<float>(ady);
    const float t = thickness * 0.5f * q + thickness;
    const int r = static_cast<int>(q * t * coef);
    for (int i = 0; static_cast<float>(i) < t; ++i)
    {
        const float f = static_cast<float>(i) / t;
        const int a = static_cast<int>(f * static_cast<float>(sx * r));
        const int b = static_cast<int>(f * static_cast<float>(sy * r));
        if (x0 < x1)
        {
            bline(x0 - i + a, y0 + b, x1 - i + a, y1 + b, color, byteNum);
            bline(x0 + i - a, y0 - b, x1 + i - a, y1 - b, color, byteNum);
        }
        else
        {
            bline(x0 - i - a, y0 - b, x1 - i - a, y1 - b, color, byteNum);
            bline(x0 + i + a, y0 + b, x1 + i + a, y1 + b, color, byteNum);
        }
    }
}

void PainterCanvas::DrawLineUseThickLine(int x0, int y0, int x1, int y1)
{
    DrawThickLine(x0, y0, x1, y1, static_cast<float>(brushSize));
}

// Draws a one-pixel line with both ends included, stepping along the longer axis so that no gaps
// appear. `e` says when the shorter axis moves: for dx = 4 and dy = 2 it runs 0, -4, 0, -4, and y
// moves on the first and third steps.
void PainterCanvas::bline(int x0, int y0, int x1, int y1, engine::Color32 brushColor, int byteNum)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int x = x0, y = y0;
    DrawPointColor(x, y, brushColor, byteNum);
    if (dx < dy)
    {
        int e = 2 * dx - dy;
        while (y != y1)
        {
            if (e >= 0) x += sx;
            y += sy;
            DrawPointColor(x, y, brushColor, byteNum);
            e += e < 0 ? 2 * dx : 2 * (dx - dy);
        }
    }
    else
    {
        int e = 2 * dy - dx;
        while (x != x1)
        {
            x += sx;
            if (e >= 0) y += sy;
            DrawPointColor(x, y, brushColor, byteNum);
            e += e < 0 ? 2 * dy : 2 * (dy - dx);
        }
    }
    // One mark covers the whole line, since DrawPointColor does not mark what it paints.
    MarkChanged({std::min(x0, x1), std::min(y0, y1), dx + 1, dy + 1});
}

// Applies the same region rule as DrawCircleNew, but a region without a palette colour gets
// brushColor each time, with nothing carried over from earlier pixels.
void PainterCanvas::DrawPointColor(int x, int y, engine::Color32 brushColor, int byteNum)
{
    if (!InCanvas(x, y)) return;
    const std::size_t n =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(y);
    const int k = RegionIndex(static_cast<long long>(n));
    if (k != byteNum && (k == 0 || countur)) return;
    SetRgb(n, MagicOr(k, brushColor));
}

void PainterCanvas::DrawPoint(int x, int y)
{
    // Without this test an x past the right edge would turn into an offset on the next row.
    if (!InCanvas(x, y)) return;
    DrawPoint(4 * (x + texWidth * y));
}

// Takes a byte offset, not a pixel number: on a canvas 100 wide, 808 is pixel 202, at (2, 2).
// Alpha is overwritten as well, unlike in DrawPointWoAlfa.
void PainterCanvas::DrawPoint(int pixel)
{
    if (pixel < 0 || static_cast<std::size_t>(pixel) + 3 >= pixels.size()) return;
    SetArgb(static_cast<std::size_t>(pixel) / 4, paintColor);
    const int n = pixel / 4;
    MarkChanged({n % texWidth, n / texWidth, 1, 1});
}

void PainterCanvas::DrawPointWoAlfa(int pixel)
{
    if (pixel < 0 || static_cast<std::size_t>(pixel) + 3 >= pixels.size()) return;
    SetRgb(static_cast<std::size_t>(pixel) / 4, paintColor);
    const int n = pixel / 4;
    MarkChanged({n % texWidth, n / texWidth, 1, 1});
}

// Fills a region wherever it occurs on the canvas, connected or not, and makes it opaque. Region 0
// is refused, and with `wizard` an index past the palette keeps the given fillColor.
void PainterCanvas::FillByA(int bA, engine::Color32 fillColor, bool wizard)
{
    if (bA <= 0 || !colorBytes) return;
    if (wizard && bA < static_cast<int>(palette.size())) fillColor = palette[bA];
    // The map and the canvas may differ in size, so only pixels present in both are visited.
    const std::size_t n = std::min(colorBytes->size(), pixels.size() / 4);
    const std::uint8_t* mask = colorBytes->data();
    int yMin = texHeight, yMax = -1;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mask[i] != bA) continue;
        SetArgb(i, {fillColor.r, fillColor.g, fillColor.b, 255});
        const int row = static_cast<int>(i / static_cast<std::size_t>(texWidth));
        yMin = std::min(yMin, row);
        // Pixels are visited in row order, so the latest match is also the lowest row so far.
        yMax = row;
    }
    if (yMax >= 0) MarkChanged({0, yMin, texWidth, yMax - yMin + 1});
}

// Uses only the alpha of `colr` as the key, and recolours every pixel that carries it. Alpha stays
// as it is, so the same key finds the area again for the next colour. With `wizard`, a key beyond
// the palette paints the default colour.
void PainterCanvas::FillByAlfa(engine::Color32 colr, engine::Color32 fillColor, bool wizard)
{
    const std::uint8_t key = colr.a;
    if (wizard) fillColor = key < palette.size() ? palette[key] : engine::Color32{};
    const std::size_t n = pixels.size() / 4;
    int yMin = texHeight, yMax = -1;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (pixels[4 * i] != key) continue;
        SetRgb(i, fillColor);
        const int row = static_cast<int>(i / static_cast<std::size_t>(texWidth));
        yMin = std::min(yMin, row);
        yMax = row;
    }
    if (yMax >= 0) MarkChanged({0, yMin, texWidth, yMax - yMin + 1});
}

// The pixels reached from the seed over 4-neighbours that `accept`s, each acted on once and
// flagged (byte 4n of lockMaskPixels). The seed itself counts only when it has an accepted
// neighbour, as when it is reached again through one. Filled as runs of a row, so a whole
// 2048-pixel canvas takes one pass; every pixel is tested before it is acted on, so the reached
// set is the one a breadth-first walk over the neighbours reaches.
template <typename Accept, typename Act>
void PainterCanvas::ConnectedFill(int x, int y, Accept accept, Act act)
{
    const int w = texWidth, h = texHeight;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Clears the flags of any earlier fill or lock area. At four bytes a pixel, a 2048 by 2048
    // canvas needs 16 MB here.
    lockMaskPixels.assign(4 * count, 0);
    std::uint8_t* flags = lockMaskPixels.data();
    const auto index = [w](int px, int py)
    { return static_cast<std::size_t>(px) + static_cast<std::size_t>(w) * static_cast<std::size_t>(py); };
    // The flag is tested before `accept`, because `act` may already have changed the very bytes
    // that `accept` reads.
    const auto open = [&](int px, int py) { return flags[4 * index(px, py)] == 0 && accept(index(px, py)); };
    const bool anyNeighbour = (y > 0 && open(x, y - 1)) || (x + 1 < w && open(x + 1, y)) ||
                              (x > 0 && open(x - 1, y)) || (y + 1 < h && open(x, y + 1));
    if (!anyNeighbour || !accept(index(x, y))) return;
    int xMin = x, xMax = x, yMin = y, yMax = y;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty())
    {
        const auto [sx, sy] = stack.back();
        stack.pop_back();
        // Several runs can push seeds into the same stretch, so a seed may be filled by the time
        // it is popped.
        if (flags[4 * index(sx, sy)] != 0 || !accept(index(sx, sy))) continue;
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy))
            --left;
        while (right + 1 < w && open(right + 1, sy))
            ++right;
        for (int i = left; i <= right; ++i)
        {
            act(index(i, sy));
            flags[4 * index(i, sy)] = 1;
        }
        xMin = std::min(xMin, left);
        xMax = std::max(xMax, right);
        yMin = std::min(yMin, sy);
        yMax = std::max(yMax, sy);
        for (const int row : {sy - 1, sy + 1})
        {
            if (row < 0 || row >= h) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i)
            {
                const bool o = open(i, row);
                // Pushes one seed for each open stretch: if pixels 3, 4 and 7 are open beneath a
                // run from 2 to 8, only 3 and 7 are pushed. The stretch is widened to its full
                // length when popped.
                if (o && !inRun) stack.emplace_back(i, row);
                inRun = o;
            }
        }
    }
    MarkChanged({xMin, yMin, xMax - xMin + 1, yMax - yMin + 1});
}

void PainterCanvas::FloodFill(int x, int y)
{
    if (useThreshold)
        useMaskLayerOnly ? FloodFillMaskOnlyWithThreshold(x, y) : FloodFillWithTreshold(x, y);
    else
        useMaskLayerOnly ? FloodFillMaskOnly(x, y) : FloodFillAlfa(x, y);
}

// Matches against clickAlfa, not the alpha found at (x, y), so clickAlfa has to hold the tapped
// pixel's alpha beforehand; otherwise the seed is refused and nothing is filled.
void PainterCanvas::FloodFillAlfa(int x, int y)
{
    if (!InCanvas(x, y)) return;
    const std::uint8_t key = clickAlfa;
    const std::uint8_t* p = pixels.data();
    ConnectedFill(
        x, y, [&](std::size_t n) { return p[4 * n] == key; }, [&](std::size_t n) { SetRgb(n, paintColor); });
}

void PainterCanvas::FloodFillMaskOnly(int x, int y)
{
    if (!InCanvas(x, y) || maskPixels.size() < pixels.size()) return;
    const std::size_t seed =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(y);
    const engine::Color32 seedMask = MaskAt(seed);
    if (seedMask.a == 0 && !canDrawOnBlack) return;
    // Reads the mask and writes the canvas, so the area's shape does not depend on what was
    // painted before.
    ConnectedFill(
        x, y, [&](std::size_t n) { return MaskAt(n) == seedMask; },
        [&](std::size_t n) { SetArgb(n, paintColor); });
}

void PainterCanvas::FloodFillMaskOnlyWithThreshold(int x, int y)
{
    if (!InCanvas(x, y) || maskPixels.size() < pixels.size()) return;
    const std::size_t seed =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(y);
    const engine::Color32 s = MaskAt(seed);
    if ((s.a != 0 && !canDrawOnBlack) || s == paintColor) return;
    const std::uint8_t t = paintThreshold;
    ConnectedFill(
        x, y,
        [&](std::size_t n)
        {
            const engine::Color32 m = MaskAt(n);
            return Within(m.r, s.r, t) && Within(m.g, s.g, t) && Within(m.b, s.b, t) && Within(m.a, s.a, t);
        },
        [&](std::size_t n) { SetArgb(n, paintColor); });
}

void PainterCanvas::FloodFillWithTreshold(int x, int y)
{
    if (!InCanvas(x, y)) return;
    const std::size_t seed =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(y);
    const engine::Color32 s = CanvasAt(seed);
    if ((OpaqueBlack(s) && !canDrawOnBlack) || s == paintColor) return;
    const std::uint8_t t = paintThreshold;
    // Every pixel is compared with the seed, not with its neighbour, so a gradual shade cannot
    // lead the fill away: a seed red of 100 with tolerance 10 takes 90 to 110.
    ConnectedFill(
        x, y,
        [&](std::size_t n)
        {
            const engine::Color32 c = CanvasAt(n);
            return Within(c.r, s.r, t) && Within(c.g, s.g, t) && Within(c.b, s.b, t) && Within(c.a, s.a, t);
        },
        [&](std::size_t n) { SetArgb(n, paintColor); });
}

// Runs the same walk as the fills but paints nothing; the result is the flags left in
// lockMaskPixels.
void PainterCanvas::CreateAreaLockMask(int x, int y)
{
    if (useThreshold)
        useMaskLayerOnly ? LockAreaFillWithThresholdMaskOnly(x, y) : LockMaskFillWithThreshold(x, y);
    else
        useMaskLayerOnly ? LockAreaFillMaskOnly(x, y) : LockAreaFill(x, y);
}

namespace
{

// Each channel is matched on its own, so a colour that takes red from `a` and blue from `b` passes
// too.
bool EachEqualEither(engine::Color32 c, engine::Color32 a, engine::Color32 b)
{
    return (c.r == a.r || c.r == b.r) && (c.g == a.g || c.g == b.g) && (c.b == a.b || c.b == b.b) &&
           (c.a == a.a || c.a == b.a);
}

bool EachWithinEither(engine::Color32 c, engine::Color32 a, engine::Color32 b, std::uint8_t t)
{
    const auto near = [t](std::uint8_t v, std::uint8_t p, std::uint8_t q)
    { return Within(v, p, t) || Within(v, q, t); };
    return near(c.r, a.r, b.r) && near(c.g, a.g, b.g) && near(c.b, a.b, b.b) && near(c.a, a.a, b.a);
}

} // namespace

void PainterCanvas::LockAreaFill(int x, int y)
{
    if (!InCanvas(x, y)) return;
    const engine::Color32 s = CanvasAt(static_cast<std::size_t>(x + texWidth * y));
    if (OpaqueBlack(s) && !canDrawOnBlack) return;
    const engine::Color32 paint = paintColor;
    // Accepting the current paint as well lets the walk pass through parts of the area that
    // already carry it; otherwise they would cut the area up.
    ConnectedFill(
        x, y, [&](std::size_t n) { return EachEqualEither(CanvasAt(n), s, paint); }, [](std::size_t) {});
}

void PainterCanvas::LockAreaFillMaskOnly(int x, int y)
{
    if (!InCanvas(x, y) || maskPixels.size() < pixels.size()) return;
    const engine::Color32 s = MaskAt(static_cast<std::size_t>(x + texWidth * y));
    if (OpaqueBlack(s) && !canDrawOnBlack) return;
    const engine::Color32 paint = paintColor;
    ConnectedFill(
        x, y, [&](std::size_t n) { return EachEqualEither(MaskAt(n), s, paint); }, [](std::size_t) {});
}

void PainterCanvas::LockMaskFillWithThreshold(int x, int y)
{
    if (!InCanvas(x, y)) return;
    const engine::Color32 s = CanvasAt(static_cast<std::size_t>(x + texWidth * y));
    if (OpaqueBlack(s) && !canDrawOnBlack) return;
    const engine::Color32 paint = paintColor;
    const std::uint8_t t = paintThreshold;
    ConnectedFill(
        x, y, [&](std::size_t n) { return EachWithinEither(CanvasAt(n), s, paint, t); }, [](std::size_t) {});
}

void PainterCanvas::LockAreaFillWithThresholdMaskOnly(int x, int y)
{
    if (!InCanvas(x, y) || maskPixels.size() < pixels.size()) return;
    const engine::Color32 s = MaskAt(static_cast<std::size_t>(x + texWidth * y));
    if (OpaqueBlack(s) && !canDrawOnBlack) return;
    const std::uint8_t t = paintThreshold;
    // Passing the seed twice reduces this to a plain tolerance test against the seed; the current
    // paint plays no part.
    ConnectedFill(
        x, y, [&](std::size_t n) { return EachWithinEither(MaskAt(n), s, s, t); }, [](std::size_t) {});
}

// Disc that can be held inside the lock area. Additive paint blends all four channels, alpha
// included, and ignores clickAlfa; plain paint writes colour only, where alpha equals clickAlfa
// and is at most 253.
void PainterCanvas::DrawCircle(int x, int y)
{
    const float s = brushAlphaStrength * static_cast<float>(paintColor.a) / 255.0f;
    ForDisc(x, y,
            [&](std::size_t n)
            {
                if (useLockArea && !LockFlag(n)) return;
                std::uint8_t* p = pixels.data() + 4 * n;
                if (useAdditiveColors)
                {
                    p[0] = Lerp(p[0], paintColor.a, s);
                    p[1] = Lerp(p[1], paintColor.r, s);
                    p[2] = Lerp(p[2], paintColor.g, s);
                    p[3] = Lerp(p[3], paintColor.b, s);
                }
                else if (p[0] <= 253 && p[0] == clickAlfa)
                {
                    SetRgb(n, paintColor);
                }
            });
}

void PainterCanvas::DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end)
{
    StampLine(start, end, [this](int x, int y) { DrawPatternCircle(x, y); });
}

void PainterCanvas::DrawPatternCircle(int x, int y)
{
    if (useAdditiveColors || customPatternWidth <= 0 || patternBrushBytes.empty()) return;
    const int pw = customPatternWidth;
    const long long length = static_cast<long long>(patternBrushBytes.size());
    ForDisc(x, y,
            [&](std::size_t n)
            {
                if (useLockArea && !LockFlag(n)) return;
                const int px = static_cast<int>(n % static_cast<std::size_t>(texWidth));
                const int py = static_cast<int>(n / static_cast<std::size_t>(texWidth));
                // The pattern is placed by canvas position, not by the disc's centre, so
                // overlapping stamps of a stroke join without a seam.
                const long long u = ((px % pw) + pw) % pw, v = ((py % pw) + pw) % pw;
                const long long offset = (((v + u * pw) * 4) % length + length) % length;
                std::copy_n(patternBrushBytes.data() + offset, 4, pixels.data() + 4 * n);
            });
}

void PainterCanvas::DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end)
{
    StampLine(start, end, [this](int x, int y) { DrawCustomBrush(x, y); });
}

// Stamps a brush picture in its own colours; paintColor contributes only its alpha, as blending
// strength. Near an edge the stamp is pushed inwards, not cut: a brush 32 wide at px = 5 would
// start at -11 and starts at 0.
void PainterCanvas::DrawCustomBrush(int px, int py)
{
    const int bw = customBrushWidth, bh = customBrushHeight;
    // A brush larger than the canvas has no position where it fits, and a short buffer would be
    // read past its end.
    if (bw <= 0 || bh <= 0 || bw > texWidth || bh > texHeight ||
        customBrushBytes.size() < static_cast<std::size_t>(4 * bw * bh))
        return;
    const int half = static_cast<int>(static_cast<float>(bw) * 0.5f);
    int left = px - half;
    if (left < 0)
        left = 0;
    else if (left + bw >= texWidth)
        left = texWidth - bw;
    int top = py - half;
    if (top < 1)
        top = 1;
    else if (top + bh >= texHeight)
        top = texHeight - bh;
    const float paintStrength = brushAlphaStrength * static_cast<float>(paintColor.a) / 255.0f;
    for (int i = 0; i < bh; ++i)
    {
        // A brush as tall as the canvas with `top` at 1 would run one row past the end.
        if (top + i >= texHeight) break;
        for (int j = 0; j < bw; ++j)
        {
            const std::uint8_t* b = customBrushBytes.data() + 4 * (j + bw * i);
            // Transparent brush pixels leave the canvas untouched, which gives the stamp its
            // outline.
            if (b[0] == 0) continue;
            std::uint8_t* p =
                pixels.data() + 4 * (static_cast<std::size_t>(left + j) +
                                     static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(top + i));
            if (!useAdditiveColors)
            {
                std::copy_n(b, 4, p);
                continue;
            }
            // Either each brush pixel's alpha sets its own strength, 51 giving 0.2 at full
            // brushAlphaStrength, or the whole stamp shares one.
            const float s =
                useCustomBrushAlpha ? brushAlphaStrength * static_cast<float>(b[0]) / 255.0f : paintStrength;
            for (int c = 0; c < 4; ++c)
                p[c] = Lerp(p[c], b[c], s);
        }
    }
    MarkChanged({left, top, bw, bh});
}

// Overwrites alpha too, so areas told apart by alpha on the canvas are lost; colorBytes and
// maskPixels are not touched.
void PainterCanvas::Clear(engine::Color32 color)
{
    const std::size_t n = pixels.size() / 4;
    for (std::size_t i = 0; i < n; ++i)
        SetArgb(i, color);
    MarkChanged({0, 0, texWidth, texHeight});
}

} // namespace pelluvia
