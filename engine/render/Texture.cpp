/*
 * Keeps a picture's bytes in memory, converts them to and from Color32, and tracks which part the
 * graphics device still has to receive. A write first calls KeepPixels, then changes pixels,
 * widens dirty and calls ForgetCoverage; Apply moves dirty into pending, which a back end collects
 * with TakePendingUpload before handing its copy to SetGpu. SetGpu may then drop the memory copy,
 * and RestorePixels fetches it again from pixelSource when a read needs it. That is why much of
 * the state is mutable and why const reads can allocate, run the source and replace the buffer.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine
{

namespace
{
// Expands one stored pixel to r, g, b, a. What a format doesn't store is filled in: RGB24 gives
// alpha 255 and Alpha8 gives white, so an Alpha8 byte of 40 reads as (255, 255, 255, 40).
Color32 ReadPixel(const std::uint8_t* p, TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA32:
        return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32:
        return {p[1], p[2], p[3], p[0]};
    case TextureFormat::RGB24:
        return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8:
        return {255, 255, 255, p[0]};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// Counterpart of ReadPixel. Channels the format has no room for are dropped: RGB24 loses alpha and
// Alpha8 loses the colour, so a round trip through either isn't exact.
void WritePixel(std::uint8_t* p, TextureFormat format, Color32 c)
{
    switch (format)
    {
    case TextureFormat::RGBA32:
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        break;
    case TextureFormat::ARGB32:
        p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
        break;
    case TextureFormat::RGB24:
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        break;
    case TextureFormat::Alpha8:
        p[0] = c.a;
        break;
    }
}

// Brings a sample index into 0..size - 1; size must be at least 1. In C++ the remainder of a
// negative number is negative, hence the added size: with size 4, Repeat turns -1 into (-1 + 4) %
// 4 = 3, while Clamp turns it into 0.
int Wrap(int i, int size, WrapMode mode)
{
    if (mode == WrapMode::Repeat) return ((i % size) + size) % size;
    return std::clamp(i, 0, size - 1);
}
} // namespace

Texture::Texture(int w, int h, TextureFormat f) : width(std::max(w, 1)), height(std::max(h, 1)), format(f)
{
    pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0);
    // The whole picture starts dirty, so the first Apply commits all of it even if nothing was
    // written. The copying methods below rely on this when they fill a new texture's pixels
    // directly.
    dirty = Bounds();
    ForgetCoverage();
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, const Color& color, TextureFormat f)
{
    auto texture = std::make_shared<Texture>(w, h, f);
    texture->filterMode = FilterMode::Point;
    texture->Fill(color);
    texture->Apply();
    return texture;
}

int Texture::BytesPerPixel(TextureFormat f)
{
    switch (f)
    {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
        return 4;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::Alpha8:
        return 1;
    }
    return 4;
}

// Keeps the format but still clears the contents, even when the size stays the same.
bool Texture::Resize(int newWidth, int newHeight)
{
    return Resize(newWidth, newHeight, format);
}

bool Texture::Resize(int newWidth, int newHeight, TextureFormat newFormat)
{
    // Checked before any member changes, so a refused size leaves the texture as it was.
    if (newWidth < 1 || newHeight < 1)
    {
        Log::Warning("Texture::Resize: refused size " + std::to_string(newWidth) + "x" +
                     std::to_string(newHeight));
        return false;
    }
    width = newWidth;
    height = newHeight;
    format = newFormat;
    // A destroyed texture comes back into use here.
    destroyed = false;
    // The source made the old contents, which are cleared.
    pixelSource = nullptr;
    // Has to be cleared along with the source: RestorePixels calls pixelSource whenever this flag
    // is set, and calling an empty std::function throws.
    pixelsReleased = false;
    // A render target's picture lives on the device only: memory for its pixels would be
    // written by nothing (an atlas of the picture cache is megabytes).
    if (renderTarget)
        ReleasePixels();
    else
        pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0);
    gpu.reset(); // size or format changed: the device copy is made anew
    dirty = Bounds();
    ForgetCoverage();
    // The old rectangle was measured in the old size. Nothing is pending again until the next
    // Apply.
    pending = {};
    return true;
}

void Texture::Destroy()
{
    destroyed = true;
    width = 0;
    height = 0;
    pixelSource = nullptr;
    pixelsReleased = false;
    ReleasePixels();
    gpu.reset();
    // With both rectangles empty, HasPendingUpload is false and no upload is asked for a 0 x 0
    // texture.
    dirty = pending = {};
    ForgetCoverage();
}

void Texture::ReleasePixels() const
{
    // Assigning {} would clear the buffer but keep its memory.
    std::vector<std::uint8_t>().swap(pixels);
}

void Texture::ReleasePixelsOnUpload(PixelSource source)
{
    if (renderTarget || destroyed) return;
    // Runs while the previous source is still in place, as that is the one that makes the pixels
    // this texture let go.
    RestorePixels();
    pixelSource = std::move(source);
    // Already on the device with nothing waiting to go up: the memory copy can go now.
    if (gpu && pending.Empty()) SetGpu(std::move(gpu));
}

// Takes over the device copy, then lets the memory copy go if a source can bring it back. Passing
// null only drops the device copy; pixels released earlier stay released until something reads
// them.
void Texture::SetGpu(std::unique_ptr<GpuResource> resource) const
{
    gpu = std::move(resource);
    // Pixels written but not applied yet are still to be uploaded from memory.
    if (!gpu || !pixelSource || pixelsReleased || !dirty.Empty()) return;
    // What IsClear and IsOpaque read is kept, so that drawing never needs the pixels again.
    Survey();
    // Both surveys read pixels, so they must run before the buffer is emptied and before
    // pixelsReleased is set. Done later, they would find no pixels or send AlphaThroughout to the
    // source.
    SurveyAlpha();
    ReleasePixels();
    pixelsReleased = true;
}

// Refills the buffer from the source. It leaves dirty, pixelRevision and the coverage answers
// alone, because the result counts as the same picture and not as a write. pixelsReleased is only
// set while there is a source, and whatever removes the source clears the flag first or with it,
// so the call below has something to call.
void Texture::RestorePixels() const
{
    if (!pixelsReleased) return;
    // Cleared before the source runs, so that a source which reads this texture doesn't enter here
    // again without end.
    pixelsReleased = false;
    std::shared_ptr<Texture> made = pixelSource();
    // Format first, then size: Scaled keeps the format it is given. Each step replaces made with a
    // new texture held only here, whose buffer can be moved instead of copied at the end.
    if (made && !made->IsDestroyed() && made->Format() != format) made = made->Converted(format);
    if (made && !made->IsDestroyed() && (made->Width() != width || made->Height() != height))
        made = made->Scaled(width, height);
    if (!made || made->IsDestroyed())
    {
        Log::Warning("Texture::RestorePixels: the source of \"" + name +
                     "\" made no picture; it reads as transparent");
        pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0);
        return;
    }
    // The made texture may have let its own pixels go, and its buffer is taken directly below.
    made->RestorePixels();
    // A picture the source keeps for others gives a copy.
    if (made.use_count() == 1)
        pixels = std::move(made->pixels);
    else
        pixels = made->pixels;
}

void Texture::KeepPixels()
{
    // Must come before the source is dropped, as it may need it. Without a source SetGpu no longer
    // releases the pixels, so an edit can't be replaced by the source's older picture.
    RestorePixels();
    pixelSource = nullptr;
}

// The span points into pixels, so Resize, Destroy or a SetGpu that releases the pixels leaves it
// dangling. The source is still set at this point; MarkDirty is what drops it and forgets the
// coverage answers.
std::span<std::uint8_t> Texture::RawData()
{
    RestorePixels();
    return pixels;
}

std::span<const std::uint8_t> Texture::RawData() const
{
    RestorePixels();
    return pixels;
}

// Byte position of a pixel, with rows packed without padding. In an RGB24 texture 100 wide, (2, 1)
// lies at (1 * 100 + 2) * 3 = 306. The cast makes the product std::size_t, so it doesn't overflow
// int.
std::size_t Texture::Offset(int x, int y) const
{
    return (static_cast<std::size_t>(y) * width + x) * BytesPerPixel();
}

Color32 Texture::GetPixel32(int x, int y) const
{
    RestorePixels();
    // No pixels held: destroyed, or a render target.
    if (pixels.empty()) return {};
    // Relies on the empty check above: a destroyed texture has width 0, and std::clamp with bounds
    // 0 and -1 is undefined.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return ReadPixel(&pixels[Offset(x, y)], format);
}

Color Texture::GetPixel(int x, int y) const
{
    return GetPixel32(x, y).ToColor();
}

void Texture::SetPixel32(int x, int y, Color32 color)
{
    KeepPixels();
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return;
    WritePixel(&pixels[Offset(x, y)], format, color);
    // One rectangle spans all writes since the last Apply: single pixels at (0, 0) and (9, 9) make
    // a 10 x 10 area dirty.
    dirty = dirty.Union({x, y, 1, 1});
    ForgetCoverage();
}

void Texture::SetPixel(int x, int y, const Color& color)
{
    SetPixel32(x, y, Color32::From(color));
}

std::vector<Color32> Texture::GetPixels32() const
{
    return GetPixels32(Bounds());
}

bool Texture::SetPixels32(std::span<const Color32> values)
{
    return SetPixels32(Bounds(), values);
}

// Block calls are refused as a whole, not clipped, and an empty block is refused too. The count
// must match exactly: a 4 x 2 block takes 8 values.
bool Texture::CheckBlock(const RectInt& block, std::size_t count, const char* what) const
{
    if (block.Empty() || block.x < 0 || block.y < 0 || block.XMax() > width || block.YMax() > height)
    {
        Log::Warning(std::string("Texture::") + what + ": block outside the texture");
        return false;
    }
    if (count != static_cast<std::size_t>(block.width) * block.height)
    {
        Log::Warning(std::string("Texture::") + what + ": " + std::to_string(count) +
                     " pixels for a block of " + std::to_string(block.width) + "x" +
                     std::to_string(block.height));
        return false;
    }
    return true;
}

std::vector<Color32> Texture::GetPixels32(const RectInt& block) const
{
    std::vector<Color32> out;
    const std::size_t count = block.Empty() ? 0 : static_cast<std::size_t>(block.width) * block.height;
    if (destroyed || !CheckBlock(block, count, "GetPixels32")) return out;
    RestorePixels();
    // A render target gives a full-sized block of default pixels, so an empty result means the
    // call was refused.
    if (pixels.empty()) return std::vector<Color32>(count);
    out.reserve(count);
    for (int y = block.y; y < block.YMax(); ++y)
        for (int x = block.x; x < block.XMax(); ++x)
            out.push_back(ReadPixel(&pixels[Offset(x, y)], format));
    return out;
}

bool Texture::SetPixels32(const RectInt& block, std::span<const Color32> values)
{
    // Checked before KeepPixels, so a refused block neither brings pixels back nor drops the
    // source.
    if (destroyed || !CheckBlock(block, values.size(), "SetPixels32")) return false;
    KeepPixels();
    if (pixels.empty())
    {
        Log::Warning("Texture::SetPixels32: a render target holds no pixels in memory");
        return false;
    }
    // Values are packed to the block's width, not the texture's: for a block 4 wide at (2, 3),
    // value 5 lands on (3, 4).
    std::size_t i = 0;
    for (int y = block.y; y < block.YMax(); ++y)
        for (int x = block.x; x < block.XMax(); ++x)
            WritePixel(&pixels[Offset(x, y)], format, values[i++]);
    dirty = dirty.Union(block);
    ForgetCoverage();
    return true;
}

std::vector<Color> Texture::GetPixels(const RectInt& block) const
{
    std::vector<Color> out;
    for (const Color32& c : GetPixels32(block))
        out.push_back(c.ToColor());
    return out;
}

bool Texture::SetPixels(const RectInt& block, std::span<const Color> values)
{
    std::vector<Color32> bytes;
    bytes.reserve(values.size());
    for (const Color& c : values)
        bytes.push_back(Color32::From(c));
    return SetPixels32(block, bytes);
}

void Texture::Fill(const Color& color)
{
    if (destroyed) return;
    KeepPixels();
    const Color32 c = Color32::From(color);
    const int bpp = BytesPerPixel();
    // The buffer holds whole pixels, so the step ends exactly at its size. For a render target
    // without pixels the loop doesn't run.
    for (std::size_t i = 0; i < pixels.size(); i += bpp)
        WritePixel(&pixels[i], format, c);
    dirty = Bounds();
    ForgetCoverage();
}

Color Texture::GetPixelBilinear(float u, float v) const
{
    if (destroyed) return {0, 0, 0, 0};
    const float fx = u * width - 0.5f;
    const float fy = v * height - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    auto at = [&](int x, int y)
    { return GetPixel32(Wrap(x, width, wrapMode), Wrap(y, height, wrapMode)).ToColor(); };
    const Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
    const Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

bool Texture::LoadRawData(std::span<const std::uint8_t> bytes)
{
    return LoadRawData(bytes, Bounds());
}

bool Texture::SwapRawData(std::vector<std::uint8_t>& bytes)
{
    if (destroyed) return false;
    // Released pixels have length 0, so they must be back before the lengths are compared.
    KeepPixels();
    if (bytes.size() != pixels.size())
    {
        Log::Warning("Texture::SwapRawData: " + std::to_string(bytes.size()) + " bytes for a texture of " +
                     std::to_string(pixels.size()));
        return false;
    }
    pixels.swap(bytes);
    MarkDirty(Bounds());
    return true;
}

bool Texture::LoadRawData(std::span<const std::uint8_t> bytes, const RectInt& region)
{
    if (destroyed) return false;
    KeepPixels();
    // The buffer must be as long as the whole texture even for a small region, because the copy
    // below uses the same offset on both sides. In an RGBA32 texture 100 wide, a region at (10, 2)
    // starts at byte (200 + 10) * 4 = 840 in each.
    if (bytes.size() != pixels.size())
    {
        Log::Warning("Texture::LoadRawData: " + std::to_string(bytes.size()) + " bytes for a texture of " +
                     std::to_string(pixels.size()));
        return false;
    }
    const RectInt clipped = region.Intersect(Bounds());
    // Nothing to copy counts as success, and the revision doesn't change.
    if (clipped.Empty()) return true;
    const std::size_t rowBytes = static_cast<std::size_t>(clipped.width) * BytesPerPixel();
    for (int y = clipped.y; y < clipped.YMax(); ++y)
        std::memcpy(&pixels[Offset(clipped.x, y)], &bytes[Offset(clipped.x, y)], rowBytes);
    dirty = dirty.Union(clipped);
    ForgetCoverage();
    return true;
}

// Besides widening the dirty area, this makes the buffer the only truth by dropping the source.
// The coverage answers are forgotten and the revision rises even when the region is clipped away
// to nothing.
void Texture::MarkDirty(const RectInt& region)
{
    KeepPixels();
    dirty = dirty.Union(region.Intersect(Bounds()));
    ForgetCoverage();
}

// Every path that changes pixel contents must end up here, or IsClear and IsOpaque go on answering
// for the old picture. The bit maps are swapped away to free their memory; inkCells keeps its own,
// since inkKnown alone decides whether it is valid and the next scan fills it again.
void Texture::ForgetCoverage()
{
    ++pixelRevision;
    inkKnown = false;
    opaqueKnown = false;
    std::vector<std::uint64_t>().swap(clearBits);
    std::vector<std::uint64_t>().swap(opaqueBits);
}

bool Texture::IsOpaque(const RectInt& block) const
{
    if (destroyed || renderTarget) return false;
    if (format == TextureFormat::RGB24) return true;
    const RectInt area = block.Intersect(Bounds());
    // Only the whole-texture answer is cached. A block that misses the texture gives an empty
    // area, which counts as opaque since no pixel in it says otherwise.
    const bool whole = area == Bounds();
    if (whole && opaqueKnown) return opaque;
    const bool all = AlphaThroughout(area, 255);
    if (whole)
    {
        opaque = all;
        opaqueKnown = true;
    }
    return all;
}

int Texture::AlphaByte() const
{
    return format == TextureFormat::RGBA32 ? 3 : 0;
}

// Answers from the bit maps while the pixels are released, and otherwise from the bytes. An alpha
// other than 0 or 255 has no map and would bring the pixels back.
bool Texture::AlphaThroughout(const RectInt& area, std::uint8_t alpha) const
{
    if (pixelsReleased && (alpha == 0 || alpha == 255) && !clearBits.empty())
    {
        const std::vector<std::uint64_t>& bits = alpha == 0 ? clearBits : opaqueBits;
        const std::size_t words = BitWordsPerRow();
        for (int y = area.y; y < area.YMax(); ++y)
            for (int x = area.x; x < area.XMax();)
            {
                // Tests up to 64 pixels at once, stopping at a word's end or the area's. For x =
                // 70 and XMax 80, bit is 6 and count is 10, so ten ones shifted left by 6 are
                // tested in the row's word 1. A full word needs its own case because shifting a
                // 64-bit value by 64 is undefined.
                const int bit = x % 64;
                const int count = std::min(64 - bit, area.XMax() - x);
                const std::uint64_t mask = (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1)
                                           << bit;
                if ((bits[static_cast<std::size_t>(y) * words + static_cast<std::size_t>(x / 64)] & mask) !=
                    mask)
                    return false;
                x += count;
            }
        return true;
    }
    RestorePixels();
    const int alphaByte = AlphaByte();
    for (int y = area.y; y < area.YMax(); ++y)
        for (int x = area.x; x < area.XMax(); ++x)
            if (pixels[Offset(x, y) + alphaByte] != alpha) return false;
    return true;
}

// Alpha from 1 to 254 sets neither bit, so a pixel can be in neither map. A row 100 wide takes two
// words, and the 28 spare bits stay 0; queries are clipped to the texture and don't reach them.
void Texture::SurveyAlpha() const
{
    if (format == TextureFormat::RGB24 || pixels.empty()) return;
    const std::size_t words = BitWordsPerRow();
    clearBits.assign(words * static_cast<std::size_t>(height), 0);
    opaqueBits.assign(words * static_cast<std::size_t>(height), 0);
    const int alphaByte = AlphaByte();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t alpha = pixels[Offset(x, y) + alphaByte];
            const std::size_t word = static_cast<std::size_t>(y) * words + static_cast<std::size_t>(x / 64);
            const std::uint64_t bit = std::uint64_t{1} << (x % 64);
            if (alpha == 0) clearBits[word] |= bit;
            if (alpha == 255) opaqueBits[word] |= bit;
        }
}

// The results are dropped on purpose: the calls are made for the inkCells map and the opaque flag
// they leave behind.
void Texture::Survey() const
{
    IsClear(Bounds());
    IsOpaque(Bounds());
}

bool Texture::IsClear(const RectInt& block) const
{
    if (destroyed || renderTarget || format == TextureFormat::RGB24) return false;
    const RectInt area = block.Intersect(Bounds());
    if (area.Empty()) return true;
    const int alphaByte = AlphaByte();
    const int bpp = BytesPerPixel();
    // Rounded up so that a partial cell at the edge counts: width 100 gives (100 + 15) / 16 = 7
    // columns, the last one 4 pixels wide.
    const int columns = (width + inkCell - 1) / inkCell;
    const int rows = (height + inkCell - 1) / inkCell;
    if (!inkKnown)
    {
        RestorePixels();
        inkCells.assign(static_cast<std::size_t>(columns) * rows, 0);
        // A cell is read only up to its first ink in each row, and no further once it has ink:
        // a picture without clear parts (a web page's frame, every frame it changes) costs a
        // texel per cell and row rather than every texel.
        for (int y = 0; y < height; ++y)
        {
            // Points at the alpha byte of the row's first pixel, so stepping by bpp goes from
            // alpha to alpha.
            const std::uint8_t* row = &pixels[Offset(0, y)] + alphaByte;
            std::uint8_t* cells = &inkCells[static_cast<std::size_t>(y / inkCell) * columns];
            for (int cx = 0; cx < columns; ++cx)
            {
                if (cells[cx]) continue;
                const int end = std::min(width, (cx + 1) * inkCell);
                for (int x = cx * inkCell; x < end; ++x)
                    if (row[static_cast<std::size_t>(x) * bpp] != 0)
                    {
                        cells[cx] = 1;
                        break;
                    }
            }
        }
        inkKnown = true;
    }
    // YMax and XMax lie one past the area, hence the - 1: columns 20 to 39 touch cells 1 and 2.
    // Without it, an area ending on a cell border would also read the next cell, which may not
    // exist.
    for (int cy = area.y / inkCell; cy <= (area.YMax() - 1) / inkCell; ++cy)
        for (int cx = area.x / inkCell; cx <= (area.XMax() - 1) / inkCell; ++cx)
        {
            if (!inkCells[static_cast<std::size_t>(cy) * columns + cx]) continue;
            // A cell with ink may hold it outside the block: only its part inside counts. A
            // cell wholly inside needs no read.
            const RectInt cell = RectInt{cx * inkCell, cy * inkCell, inkCell, inkCell}.Intersect(Bounds());
            // The cell was clipped to the texture, so a narrow edge cell still equals inside when
            // the block covers all of it.
            const RectInt inside = cell.Intersect(area);
            if (inside == cell || !AlphaThroughout(inside, 0)) return false;
        }
    return true;
}

// Joins with what is already pending, as Apply may run several times before a back end takes the
// rectangle. Emptying dirty also matters to SetGpu, which keeps the pixels in memory while
// anything is dirty.
void Texture::Apply()
{
    pending = pending.Union(dirty);
    dirty = {};
}

RectInt Texture::TakePendingUpload() const
{
    const RectInt taken = pending;
    pending = {};
    return taken;
}

// The copy takes the name, filter and wrap mode but not readable, the source or the device copy,
// so it holds its own pixels. A destroyed texture, being 0 x 0, gives a live 1 x 1 transparent
// one.
std::shared_ptr<Texture> Texture::Clone() const
{
    auto copy = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1), format);
    copy->name = name;
    copy->filterMode = filterMode;
    copy->wrapMode = wrapMode;
    RestorePixels();
    // A render target's copy keeps the transparent black its reads give.
    if (!pixels.empty()) copy->pixels = pixels;
    copy->Apply();
    return copy;
}

std::shared_ptr<Texture> Texture::Scaled(int newWidth, int newHeight) const
{
    if (newWidth < 1 || newHeight < 1 || destroyed)
    {
        Log::Warning("Texture::Scaled: refused size " + std::to_string(newWidth) + "x" +
                     std::to_string(newHeight));
        return nullptr;
    }
    auto out = std::make_shared<Texture>(newWidth, newHeight, format);
    out->name = name;
    out->filterMode = filterMode;
    out->wrapMode = wrapMode;
    RestorePixels();
    // A render target's copy keeps the transparent black its reads give.
    if (!pixels.empty())
    {
        // GetPixelBilinear's samples, worked out once per column and row and taken channel by
        // channel from the bytes: pictures are scaled on decoding threads, a few a frame.
        struct Tap
        {
            int from, to;
            float t;
        };
        // For each new column or row, finds the two source lines it mixes and the weight of the
        // second. Going from 4 to 2, i = 0 gives f = 0.5 / 2 * 4 - 0.5 = 0.5, an even mix of 0 and
        // 1, and i = 1 gives 2.5, a mix of 2 and 3.
        const auto taps = [this](int size, int newSize)
        {
            std::vector<Tap> row(static_cast<std::size_t>(newSize));
            for (int i = 0; i < newSize; ++i)
            {
                const float f = (i + 0.5f) / newSize * size - 0.5f;
                const float f0 = std::floor(f);
                const int i0 = static_cast<int>(f0);
                row[static_cast<std::size_t>(i)] = {Wrap(i0, size, wrapMode), Wrap(i0 + 1, size, wrapMode),
                                                    f - f0};
            }
            return row;
        };
        const std::vector<Tap> columns = taps(width, newWidth);
        const std::vector<Tap> rows = taps(height, newHeight);
        const int bpp = BytesPerPixel();
        std::uint8_t* to = out->pixels.data();
        for (const Tap& row : rows)
        {
            const std::uint8_t* bottom = &pixels[Offset(0, row.from)];
            const std::uint8_t* top = &pixels[Offset(0, row.to)];
            for (const Tap& column : columns)
            {
                // The taps are already wrapped, so both offsets lie inside the row. Channels are
                // treated alike, so their order in the format doesn't matter here.
                const std::size_t a = static_cast<std::size_t>(column.from) * bpp;
                const std::size_t b = static_cast<std::size_t>(column.to) * bpp;
                for (int c = 0; c < bpp; ++c)
                {
                    const float low =
                        bottom[a + c] / 255.0f + (bottom[b + c] / 255.0f - bottom[a + c] / 255.0f) * column.t;
                    const float high =
                        top[a + c] / 255.0f + (top[b + c] / 255.0f - top[a + c] / 255.0f) * column.t;
                    // Scaled back to a byte with 0.5 added, so the cast rounds instead of cutting
                    // off: 0.5 becomes 127.5 + 0.5 = 128.
                    const float v = low + (high - low) * row.t;
                    *to++ = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                }
            }
        }
    }
    out->MarkDirty(out->Bounds());
    out->Apply();
    return out;
}

// Unlike the block reads, a block partly outside is cut down and not refused. A destroyed texture
// has empty bounds and so gives nullptr.
std::shared_ptr<Texture> Texture::Cropped(const RectInt& block) const
{
    const RectInt clipped = block.Intersect(Bounds());
    if (clipped.Empty()) return nullptr;
    auto out = std::make_shared<Texture>(clipped.width, clipped.height, format);
    out->name = name;
    out->filterMode = filterMode;
    out->wrapMode = wrapMode;
    const std::size_t rowBytes = static_cast<std::size_t>(clipped.width) * BytesPerPixel();
    RestorePixels();
    // Rows are copied one by one because the source's rows are wider than the block's. With no
    // pixels held, as for a render target, the new texture stays as its constructor cleared it.
    for (int y = 0; y < clipped.height && !pixels.empty(); ++y)
        std::memcpy(&out->pixels[out->Offset(0, y)], &pixels[Offset(clipped.x, clipped.y + y)], rowBytes);
    out->Apply();
    return out;
}

// Goes through Color32, so the format's losses apply: RGBA32 to Alpha8 keeps only alpha, and RGB24
// to RGBA32 comes out fully opaque.
std::shared_ptr<Texture> Texture::Converted(TextureFormat newFormat) const
{
    if (destroyed) return nullptr;
    auto out = std::make_shared<Texture>(width, height, newFormat);
    out->name = name;
    out->filterMode = filterMode;
    out->wrapMode = wrapMode;
    out->SetPixels32(GetPixels32());
    out->Apply();
    return out;
}

} // namespace engine
