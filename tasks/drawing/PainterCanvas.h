#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/RectInt.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pelluvia
{

// The pixel operations of the colouring painter on a canvas of w x h pixels, four bytes per
// pixel in the order alpha, red, green, blue, rows from the bottom of the picture upwards
// (pixel n = x + w * y at bytes 4n to 4n + 3). The canvas and the region mask belong to the
// colouring screen; the operations change the canvas in place and never upload it: every
// write widens `changed`, which the painter takes to upload only the changed rectangle.
//
// Brushes and region fills (region disc, alpha-key disc, connecting lines, one-pixel writers,
// region and alpha-key fills) and the tools that work without a region mask (connected flood
// fills, lock areas, pattern and custom brush). Points outside the canvas are skipped; nothing
// reports an error.
class PainterCanvas final
{
public:
    // ---- the canvas (set by the painter's set-up; not owned) ----
    std::span<std::uint8_t> pixels;
    int texWidth = 0;
    int texHeight = 0;
    // The region mask (one region index per pixel) in new mask mode; null in alpha-key mode.
    const std::vector<std::uint8_t>* colorBytes = nullptr;
    // Magic colours by region index (new mask mode) or by alpha key (alpha-key mode).
    std::vector<engine::Color32> palette;

    // ---- paint settings ----
    engine::Color32 paintColor{255, 0, 0, 255};
    bool paintColorMagic = false;
    bool isDrawingOnly = false;
    // Brush radius of the current stroke, canvas pixels; below 1 paints nothing.
    int brushSize = 32;
    // Contour mode of the current stroke: the brush stays inside the start region.
    bool countur = false;
    // Pixel number and alpha of the stroke's start pixel.
    int pixelNum = 0;
    std::uint8_t clickAlfa = 0;
    bool useAdditiveColors = false;
    float brushAlphaStrength = 0.5f;
    // Developer switch: connecting lines as disc lines even with a region mask.
    bool drawLineUseCircles = false;

    // ---- flood fills, lock areas, patterns, custom brushes ----
    bool useLockArea = false;
    bool useMaskLayerOnly = false;
    bool useThreshold = false;
    std::uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
    // Visited flags of the last flood or lock fill: byte 4n is 1 when pixel n was reached.
    std::vector<std::uint8_t> lockMaskPixels;
    // The mask image, canvas layout (filled by the painter's ReadMaskImage).
    std::vector<std::uint8_t> maskPixels;
    // The pattern (column by column) and the custom brush (row by row), alpha first.
    std::vector<std::uint8_t> patternBrushBytes;
    int customPatternWidth = 0;
    int customPatternHeight = 0;
    std::vector<std::uint8_t> customBrushBytes;
    int customBrushWidth = 0;
    int customBrushHeight = 0;
    bool useCustomBrushAlpha = false;

    // The rectangle changed since the last TakeChanged (empty when none).
    engine::RectInt changed;
    engine::RectInt TakeChanged();
    void MarkChanged(const engine::RectInt& rect);

    bool InCanvas(int x, int y) const { return x >= 0 && y >= 0 && x < texWidth && y < texHeight; }
    // Mask byte n, or 0 beyond the mask (or without one).
    int RegionIndex(long long n) const;
    int StartRegion() const { return RegionIndex(pixelNum); }
    // Palette entry k when the magic colour applies to k, else `fallback`.
    engine::Color32 MagicOr(int k, engine::Color32 fallback) const;

    // ---- brushes ----
    void DrawCircleNew(int x, int y);
    void DrawCircleMy(int x, int y);
    void DrawLine(engine::Vec2 start, engine::Vec2 end);
    void DrawLineUseCircle(int x0, int y0, int x1, int y1);
    void DrawThickLine(int x0, int y0, int x1, int y1, float thickness);
    void DrawLineUseThickLine(int x0, int y0, int x1, int y1);
    void bline(int x0, int y0, int x1, int y1, engine::Color32 brushColor, int byteNum);
    void DrawPointColor(int x, int y, engine::Color32 brushColor, int byteNum);
    void DrawPoint(int x, int y);
    void DrawPoint(int pixel);
    void DrawPointWoAlfa(int pixel);

    // ---- whole-picture fills ----
    // Every pixel of region bA becomes opaque fillColor (the region's palette colour with
    // wizard). A region-0 start does nothing: region 0 is the line art and the unassigned.
    void FillByA(int bA, engine::Color32 fillColor, bool wizard);
    // Every pixel whose alpha equals colr's alpha takes fillColor's red, green and blue.
    void FillByAlfa(engine::Color32 colr, engine::Color32 fillColor, bool wizard);

    // ---- connected fills (4-neighbour, breadth first) ----
    // The variant chosen by useThreshold and useMaskLayerOnly.
    void FloodFill(int x, int y);
    void FloodFillAlfa(int x, int y);
    void FloodFillMaskOnly(int x, int y);
    void FloodFillWithTreshold(int x, int y);
    void FloodFillMaskOnlyWithThreshold(int x, int y);
    void CreateAreaLockMask(int x, int y);
    void LockAreaFill(int x, int y);
    void LockAreaFillMaskOnly(int x, int y);
    void LockMaskFillWithThreshold(int x, int y);
    void LockAreaFillWithThresholdMaskOnly(int x, int y);
    // The alpha-key disc that respects the lock area.
    void DrawCircle(int x, int y);

    // ---- pattern and custom brush ----
    void DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end);
    void DrawPatternCircle(int x, int y);
    void DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end);
    void DrawCustomBrush(int px, int py);

    // Resets every pixel to `color`.
    void Clear(engine::Color32 color);

private:
    template <typename Visit>
    void ForDisc(int x, int y, Visit visit);
    template <typename Accept, typename Act>
    void ConnectedFill(int x, int y, Accept accept, Act act);
    template <typename Stamp>
    void StampLine(engine::Vec2 start, engine::Vec2 end, Stamp stamp);
    void MarkDisc(int x, int y);
    void SetRgb(std::size_t n, engine::Color32 c);
    void SetArgb(std::size_t n, engine::Color32 c);
    bool LockFlag(std::size_t n) const { return n * 4 < lockMaskPixels.size() && lockMaskPixels[n * 4] == 1; }
    engine::Color32 CanvasAt(std::size_t n) const;
    engine::Color32 MaskAt(std::size_t n) const;
};

} // namespace pelluvia
