/*
 * Turns colourable pictures into masks of one palette index per pixel and stores each mask and its
 * palette as two files. CreateColorMapsForTaskColorize picks a lesson's colouring tasks that use
 * the new mask mode and have no mask file yet, requests their textures and passes them to
 * CreateColorMask, which builds, writes and keeps the masks. Both file names derive from the
 * raster path through MapPath and PalettePath, so picture, mask and palette stay paired by name
 * alone.
 */
#include "tasks/drawing/ColorizeMapHelper.h"

#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/tasks/TaskColorizeImage.h"
#include "storage/Storage.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <cstdio>

namespace pelluvia
{

namespace
{

bool IsLineArt(engine::Color32 pixel, std::span<const engine::Color32> nonColorableColors)
{
    for (const engine::Color32& c : nonColorableColors)
        if (c == pixel) return true;
    return false;
}

// Seconds since start-up on the world's clock (0 without a world): only for the log.
double Now()
{
    const engine::World* world = engine::World::Current();
    return world ? world->GetTime().RealtimeSinceStartup() : 0.0;
}

std::string Millis(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds * 1000.0);
    return text;
}

} // namespace

ColorizeMapHelper::ColorMask
ColorizeMapHelper::BuildColorMask(std::span<const engine::Color32> pixels,
                                  std::span<const engine::Color32> nonColorableColors)
{
    ColorMask out;
    // Every pixel starts at 0, the value line art keeps because the loop skips it without writing.
    out.mask.assign(pixels.size(), 0);
    int used = 0;
    for (std::size_t m = 0; m < pixels.size(); ++m)
    {
        const engine::Color32 pixel = pixels[m];
        if (IsLineArt(pixel, nonColorableColors)) continue;
        int index = -1;
        // Alpha is left out of the comparison, so pixels that differ only in alpha share a slot,
        // and the slot keeps the alpha of the first one met.
        for (int k = 0; k < paletteSlots; ++k)
        {
            const engine::Color32& slot = out.palette[k];
            if (slot.r == pixel.r && slot.g == pixel.g && slot.b == pixel.b)
            {
                index = k;
                break;
            }
        }
        if (index < 0)
        {
            // Counting up before use leaves slot 0 unassigned, so new colours start at 1. Line
            // art, red, blue, red, with neither colour in the palette beforehand, gives the mask
            // 0, 1, 2, 1.
            ++used;
            if (used >= paletteSlots)
            {
                // A colour that finds no free slot leaves its pixels at 0. The scan goes on, so
                // later pixels of colours already in the palette still get their index.
                out.overLimit = true;
                continue;
            }
            out.palette[used] = pixel;
            index = used;
        }
        out.mask[m] = static_cast<std::uint8_t>(index);
    }
    return out;
}

std::optional<ColorizeMapHelper::ColorMask>
ColorizeMapHelper::BuildColorMask(const engine::Texture* texture,
                                  std::span<const engine::Color32> nonColorableColors)
{
    if (!texture || texture->IsDestroyed()) return std::nullopt;
    const std::vector<engine::Color32> pixels = texture->GetPixels32();
    return BuildColorMask(pixels, nonColorableColors);
}

std::string ColorizeMapHelper::BuiltLog(int w, int h, double seconds)
{
    return "--------- create colorMask of texture(" + std::to_string(w) + "*" + std::to_string(h) +
           ")  took " + Millis(seconds) + "ms";
}

std::string ColorizeMapHelper::MapPath(std::string_view rasterPath)
{
    return std::string(rasterPath) + ".map";
}

std::string ColorizeMapHelper::PalettePath(std::string_view mapPath)
{
    std::string path(mapPath);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot counts as the start of an extension only after the last slash: "a/cat.png.map" becomes
    // "a/cat.png.col", while "v1.2/cat" keeps its folder name and becomes "v1.2/cat.col".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return path + ".col";
}

std::vector<std::uint8_t> ColorizeMapHelper::PaletteFileBytes(const Palette& palette)
{
    std::vector<std::uint8_t> bytes(paletteSlots * 4);
    for (int k = 0; k < paletteSlots; ++k)
    {
        // Four bytes per slot, alpha first. PaletteFromFileBytes reads the same order, so the two
        // must change together.
        bytes[4 * k] = palette[k].a;
        bytes[4 * k + 1] = palette[k].r;
        bytes[4 * k + 2] = palette[k].g;
        bytes[4 * k + 3] = palette[k].b;
    }
    return bytes;
}

std::vector<engine::Color32> ColorizeMapHelper::PaletteFromFileBytes(std::span<const std::uint8_t> bytes)
{
    // The division drops an incomplete last entry: 10 bytes give 2 colours.
    std::vector<engine::Color32> colors(bytes.size() / 4);
    for (std::size_t k = 0; k < colors.size(); ++k)
        colors[k] = {bytes[4 * k + 1], bytes[4 * k + 2], bytes[4 * k + 3], bytes[4 * k]};
    return colors;
}

bool ColorizeMapHelper::CreateColorMask(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                        const std::vector<std::string>& mapPaths,
                                        std::span<const engine::Color32> nonColorableColors)
{
    // Set once per call, so the times logged below add up over the pictures rather than restart
    // for each.
    startTime = Now();
    colorMasks.clear();
    for (std::size_t i = 0; i < textures.size() && i < mapPaths.size(); ++i)
    {
        const engine::Texture* texture = textures[i].get();
        std::optional<ColorMask> built = BuildColorMask(texture, nonColorableColors);
        // A missing or destroyed texture ends the loop without failing the call; colorMasks then
        // holds only the pictures before it.
        if (!built) break;
        const std::string size = std::to_string(texture->Width()) + "*" + std::to_string(texture->Height());
        // Too many colours only raises a warning; the mask is still written, with the surplus
        // pixels at 0.
        if (built->overLimit)
        {
            MessageBox::Show(overLimitMessage, overLimitTitle, 0, "", false);
            Dbg::LogWarning("!!! -- The number of different colors exceeds the threshold of 50");
        }
        Dbg::Log(BuiltLog(texture->Width(), texture->Height(), Now() - startTime));
        if (!Storage::WriteBytes(mapPaths[i], built->mask) ||
            !Storage::WriteBytes(PalettePath(mapPaths[i]), PaletteFileBytes(built->palette)))
        {
            Dbg::LogWarning("Some exception occurred while CreateColorMask: \u201c" + mapPaths[i] +
                            " could not be written\u201d.");
            result = false;
            return false;
        }
        Dbg::Log("--------- write colorMask of texture(" + size + ")  took " + Millis(Now() - startTime) +
                 "ms");
        // Moved only after the write above, which still needs the bytes.
        colorMasks.push_back(std::move(built->mask));
    }
    result = true;
    return true;
}

void ColorizeMapHelper::CreateColorMapsForTaskColorize(const Lesson& lesson)
{
    if (!lesson.tasks) return;
    for (const std::unique_ptr<Task>& task : *lesson.tasks)
    {
        const auto* colouring = dynamic_cast<const TaskColorizeImage*>(task.get());
        // The test for an empty image list also keeps mapPaths.front() below valid.
        if (!colouring || !colouring->newMaskMode || colouring->images.empty()) continue;
        std::vector<std::string> mapPaths, rasterPaths;
        for (const ColorableImage& image : colouring->images)
        {
            mapPaths.push_back(MapPath(image.rasterImagePath));
            rasterPaths.push_back(image.rasterImagePath);
        }
        // Only the first picture is tested: a task's region files are written together.
        if (Storage::FileExists(mapPaths.front())) continue;
        // Textures and mapPaths are matched by index in CreateColorMask, so both lists must keep
        // the order of the images. The callback holds this, so the helper must still exist when it
        // runs. Each run clears colorMasks, so with several tasks only the masks of the last run
        // remain in memory.
        Storage::GetTextures(std::move(rasterPaths),
                             [this, mapPaths, lineArt = colouring->nonColorableColors](
                                 std::vector<std::shared_ptr<engine::Texture>> textures)
                             { CreateColorMask(textures, mapPaths, lineArt); });
    }
}

} // namespace pelluvia
