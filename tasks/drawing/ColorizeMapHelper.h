#pragma once

#include "engine/render/Color32.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{
class Lesson;
} // namespace pelluvia

namespace pelluvia
{

// Region masks and region palettes of colouring pictures, and their files beside a raster
// picture: "<raster path>.map" (the mask, w x h bytes in pixel order, no header) and
// "<raster path>.col" (50 slots of four bytes alpha, red, green, blue). Pixel order is the
// engine's: rows from the bottom of the picture upwards, each left to right.
//
// The colouring screen builds its masks with BuildColorMask while it loads a picture; the file
// writer (CreateColorMask) uses the same builder, so both always agree.
class ColorizeMapHelper final
{
public:
    // Slot 0 stands for no region; regions are 1 to 49.
    static constexpr int paletteSlots = 50;
    // The message box of a picture with more colours than regions.
    static constexpr std::string_view overLimitMessage =
        "!!! The number of different colors exceeds the threshold of 50";
    static constexpr std::string_view overLimitTitle = "TaskColorize";
    using Palette = std::array<engine::Color32, paletteSlots>;

    struct ColorMask
    {
        // One region index per pixel, 0 for line art, pure black and colours beyond the limit.
        std::vector<std::uint8_t> mask;
        // Slot k holds the first pixel of region k met in pixel order (its alpha included);
        // unused slots are transparent black.
        Palette palette{};
        // More than 49 colours besides the line art: the later ones got no region.
        bool overLimit = false;
    };

    // Builds mask and palette from w x h pixels (RGBA) in pixel order. A pixel equal in all four
    // channels to a non-colourable colour is line art; every other pixel takes the first slot
    // whose red, green and blue match, or a new slot while fewer than 49 are in use.
    static ColorMask BuildColorMask(std::span<const engine::Color32> pixels,
                                    std::span<const engine::Color32> nonColorableColors);
    // The same from a texture of any format (nullopt for a missing or empty texture).
    static std::optional<ColorMask> BuildColorMask(const engine::Texture* texture,
                                                   std::span<const engine::Color32> nonColorableColors);

    // The log line of a mask built for a w x h picture, `seconds` after its build began.
    static std::string BuiltLog(int w, int h, double seconds);

    // "<rasterPath>.map" and "<rasterPath>.col".
    static std::string MapPath(std::string_view rasterPath);
    static std::string PalettePath(std::string_view mapPath);
    // The 200 bytes of the palette file.
    static std::vector<std::uint8_t> PaletteFileBytes(const Palette& palette);
    // length / 4 colours from palette file bytes (alpha first in the file).
    static std::vector<engine::Color32> PaletteFromFileBytes(std::span<const std::uint8_t> bytes);

    // Builds and writes the region files of each picture (relative to the data folder), from
    // the first until the first missing texture. False after a write error; files already
    // written stay. Over the limit the files are still written, with a warning.
    bool CreateColorMask(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<std::string>& mapPaths,
                         std::span<const engine::Color32> nonColorableColors);

    // For each colouring task of the lesson in mask mode with pictures whose first picture has no
    // map file yet: loads its raster pictures and, when they arrive, writes the region files of
    // all of them. A tool's writer; the lesson must outlive nothing (paths are copied), but this
    // object must outlive the texture loading.
    void CreateColorMapsForTaskColorize(const Lesson& lesson);

    // The masks of the last CreateColorMask, one per picture built.
    std::vector<std::vector<std::uint8_t>> colorMasks;
    // Seconds since start-up when the last build began.
    double startTime = 0.0;
    bool result = false;
};

} // namespace pelluvia
