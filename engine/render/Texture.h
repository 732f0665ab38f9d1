#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RectInt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine
{

// Byte order of one pixel in memory and in raw buffers.
enum class TextureFormat
{
    RGBA32, // r, g, b, a
    ARGB32, // a, r, g, b
    RGB24,  // r, g, b; alpha reads as 255
    Alpha8, // a; colour reads as white (glyph atlases)
};

enum class FilterMode
{
    Point,
    Bilinear,
};

enum class WrapMode
{
    Clamp,
    Repeat,
};

// A picture of width x height pixels, kept in memory in its format's byte order with rows
// bottom-up (row 0 is the bottom of the picture), and mirrored on the graphics device by
// the render back end once it is drawn. No mipmaps are made.
//
// Ownership: a plain object owned by whoever creates it; sprites, materials and
// collections share it through std::shared_ptr, and the device copy goes with the last
// owner. Destroy() frees the pixels and the device copy early; a destroyed texture is 0 x 0
// and draws as white.
//
// Uploads: pixel writes mark a dirty rectangle; Apply() hands it to the back end, which
// uploads just that rectangle the next time the texture is drawn, so a texture is uploaded
// at most once per frame however often Apply() is called. Calls with out-of-range sizes or
// buffers of the wrong length log a warning and return false without changing anything.
//
// Pictures that are only drawn may keep their pixels on the device alone (ReleasePixelsOnUpload):
// the memory copy goes once the device holds one and comes back from the picture's source
// whenever something reads it, so every read below sees the same pixels either way.
class Texture final
{
public:
    // Sides below 1 become 1. Pixels start transparent black (RGB24: black).
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture of one colour, point filtered and applied (1 x 1 and 2 x 2 fills).
    static std::shared_ptr<Texture> Solid(int width, int height, const Color& color,
                                          TextureFormat format = TextureFormat::RGBA32);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    // Cleared for packed resources whose pixels callers must not free or edit.
    bool readable = true;

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }
    int BytesPerPixel() const { return BytesPerPixel(format); }
    static int BytesPerPixel(TextureFormat f);
    int MipmapCount() const { return 1; }
    bool IsDestroyed() const { return destroyed; }
    RectInt Bounds() const { return {0, 0, width, height}; }

    // New size (and format); the contents are cleared. Sides below 1 are refused.
    bool Resize(int newWidth, int newHeight);
    bool Resize(int newWidth, int newHeight, TextureFormat newFormat);
    // Frees the pixels and the device copy.
    void Destroy();

    // Makes the picture again, of any size and format (it is fitted to the texture's), or null
    // when it cannot; called on the thread that reads the pixels.
    using PixelSource = std::function<std::shared_ptr<Texture>()>;
    // From now on the pixels in memory go as soon as the device holds a copy (SetGpu), keeping
    // IsClear's and IsOpaque's answers; whatever reads them afterwards (pixel reads, RawData,
    // copies, a device copy made anew after the old one was lost) gets them back from `source`
    // first, and they go again with the next device copy. A write brings them back and keeps
    // them for good, since the source no longer makes what the texture holds. A source that
    // fails leaves the texture transparent, with a warning. A null source keeps the pixels.
    // Not for render targets.
    void ReleasePixelsOnUpload(PixelSource source);
    // Whether the pixels are in memory now (false while only the device holds them).
    bool HoldsPixels() const { return !pixelsReleased; }

    // ---- pixels (x to the right, y upwards from the bottom row) ----
    // Coordinates outside the texture are clamped for reads and ignored for writes.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    // Whole texture, rows bottom-up.
    std::vector<Color32> GetPixels32() const;
    bool SetPixels32(std::span<const Color32> pixels);
    // A block, rows bottom-up; the block must lie inside the texture.
    std::vector<Color> GetPixels(const RectInt& block) const;
    bool SetPixels(const RectInt& block, std::span<const Color> pixels);
    std::vector<Color32> GetPixels32(const RectInt& block) const;
    bool SetPixels32(const RectInt& block, std::span<const Color32> pixels);
    void Fill(const Color& color);
    // True when every pixel of `block` (clipped to the texture) has alpha 0, so that nothing
    // drawn from it alone can show; never for RGB24 or a render target (its pixels are on the
    // device). The first call after a write scans the texture once into a map of the cells
    // that hold any alpha; later calls read that map.
    bool IsClear(const RectInt& block) const;
    // True when every pixel of `block` (clipped to the texture) has alpha 255, so that nothing
    // drawn behind it can show; always for RGB24, never for a render target. The answer for the
    // whole texture is kept until the next write.
    bool IsOpaque(const RectInt& block) const;
    // Reads the pixels for IsClear's map and IsOpaque's whole-texture answer now, so that the
    // first draw does not: for pictures made off the main thread, before they are handed over.
    void Survey() const;
    // A number that changes with every write to the pixels (and with Resize and Destroy), for
    // callers that keep what they read of them.
    std::uint64_t PixelRevision() const { return pixelRevision; }
    // Bilinear sample at normalised (u, v), with the texture's wrap mode; pixel centres lie
    // at ((i + 0.5) / width, (j + 0.5) / height).
    Color GetPixelBilinear(float u, float v) const;

    // ---- raw bytes, in the format's order, rows bottom-up ----
    // Writing through the mutable span must be followed by MarkDirty.
    std::span<std::uint8_t> RawData();
    std::span<const std::uint8_t> RawData() const;
    // Copies a whole-texture buffer in.
    bool LoadRawData(std::span<const std::uint8_t> bytes);
    // Copies only `region` of a whole-texture buffer in: the dirty-rectangle path for
    // canvases that change in small areas.
    bool LoadRawData(std::span<const std::uint8_t> bytes, const RectInt& region);
    // Exchanges the whole pixel buffer with `bytes` (a buffer of the same length) and marks the
    // texture dirty, without copying: for pictures made elsewhere each frame, such as video.
    // `bytes` gets the old pixels. False, changing nothing, for a buffer of another length.
    bool SwapRawData(std::vector<std::uint8_t>& bytes);
    // After writing through RawData().
    void MarkDirty(const RectInt& region);
    // Commits the dirty rectangle for upload at the next draw.
    void Apply();

    // ---- copies ----
    std::shared_ptr<Texture> Clone() const;
    // Bilinear resize into a new texture of the same format.
    std::shared_ptr<Texture> Scaled(int newWidth, int newHeight) const;
    // A block as a new texture; the block is clipped to the texture (nullptr when empty).
    std::shared_ptr<Texture> Cropped(const RectInt& block) const;
    std::shared_ptr<Texture> Converted(TextureFormat newFormat) const;

    // ---- for render back ends ----
    // The applied rectangle waiting for upload (texels, rows bottom-up); Take clears it.
    RectInt PendingUpload() const { return pending; }
    RectInt TakePendingUpload() const;
    bool HasPendingUpload() const { return !pending.Empty(); }
    GpuResource* Gpu() const { return gpu.get(); }
    // A back end hands its device copy once it has read the pixels for it (a texture that
    // releases its pixels on upload lets them go here).
    void SetGpu(std::unique_ptr<GpuResource> resource) const;
    // Render targets are filled on the device and never uploaded.
    bool IsRenderTarget() const { return renderTarget; }
    void SetRenderTarget(bool value) { renderTarget = value; }

private:
    // Empties the pixel buffer and gives its memory back.
    void ReleasePixels() const;
    // Before a read: the pixels back from the source when only the device holds them.
    void RestorePixels() const;
    // Before a write: the pixels back, and kept from now on.
    void KeepPixels();
    std::size_t Offset(int x, int y) const;
    // After any write: what IsClear and IsOpaque kept no longer holds.
    void ForgetCoverage();
    // Where a pixel's alpha lies in its bytes (Alpha8, ARGB32: first; RGBA32: last); not for RGB24.
    int AlphaByte() const;
    // Whether every pixel of `area`, which lies inside the texture, has this alpha.
    bool AlphaThroughout(const RectInt& area, std::uint8_t alpha) const;
    // Fills clearBits and opaqueBits from the pixels (not for RGB24).
    void SurveyAlpha() const;
    std::size_t BitWordsPerRow() const { return (static_cast<std::size_t>(width) + 63) / 64; }
    bool CheckBlock(const RectInt& block, std::size_t count, const char* what) const;

    int width;
    int height;
    TextureFormat format;
    // Mutable: a read may bring back pixels that only the device held.
    mutable std::vector<std::uint8_t> pixels;
    PixelSource pixelSource;
    mutable bool pixelsReleased = false;
    RectInt dirty;
    mutable RectInt pending; // belongs to the device copy's bookkeeping
    bool destroyed = false;
    bool renderTarget = false;
    // For IsClear: per cell of inkCell x inkCell pixels (rows bottom-up), 1 when a pixel of it
    // has alpha; valid while inkKnown, which every write clears.
    static constexpr int inkCell = 16;
    mutable std::vector<std::uint8_t> inkCells;
    mutable bool inkKnown = false;
    // IsOpaque's answer for the whole texture, valid while opaqueKnown.
    mutable bool opaque = false;
    mutable bool opaqueKnown = false;
    // While only the device holds the pixels: one bit per pixel (rows bottom-up, each row in
    // whole 64-bit words) set where its alpha is 0 (clearBits) or 255 (opaqueBits), so that
    // IsClear and IsOpaque of any block need no pixels; made as the pixels go (1/16 of an
    // RGBA picture), freed with any write.
    mutable std::vector<std::uint64_t> clearBits;
    mutable std::vector<std::uint64_t> opaqueBits;
    std::uint64_t pixelRevision = 0;
    mutable std::unique_ptr<GpuResource> gpu;
};

} // namespace engine
