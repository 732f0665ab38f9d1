#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelluvia
{

// The legacy (version 2) PVR texture container: a 52-byte little-endian header (data offset at
// 0, width at 4, height at 8, pixel format code in the low byte at 16, bits per pixel at 24,
// tag "PVR!" at 44) followed by raw GPU pixel data. The header comes from downloaded files, so
// Parse checks it against the file before anything reads the data.
class PvrContainer final
{
public:
    enum class Format
    {
        PVRTC_RGBA2,
        PVRTC_RGBA4,
        ETC2_RGB,
        ETC2_RGBA8,
        ARGB32,
    };

    static constexpr std::size_t HeaderSize = 52;
    // Sides above this are refused as damaged.
    static constexpr int MaxSide = 16384;

    // The tag at bytes 44 to 47 reads "PVR!" (the file is longer than the header).
    static bool HasTag(std::span<const std::uint8_t> bytes);
    // The header's texture; nullopt when the tag is missing, a side is not in 1..MaxSide, the
    // data offset lies inside the header or past the end, or fewer data bytes follow than the
    // format needs for the size.
    static std::optional<PvrContainer> Parse(std::span<const std::uint8_t> bytes);

    // The format the pixel format code and bits per pixel select.
    static Format FormatFor(int formatCode, int bitsPerPixel);
    static std::string_view FormatName(Format format);
    // Bytes of pixel data a texture of this size needs.
    static std::size_t ExpectedSize(Format format, int width, int height);

    int width = 0;
    int height = 0;
    Format format = Format::ARGB32;
    // ExpectedSize bytes from the data offset (a view into the parsed bytes).
    std::span<const std::uint8_t> data;
};

} // namespace pelluvia
