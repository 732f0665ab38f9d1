/*
 * Reads the header of a PVR texture, picks a pixel format from its format code and bit depth, and
 * exposes the picture data behind the header. Parse gives nullopt if the tag, the sides, the data
 * offset or the amount of data do not fit.
 */
#include "storage/PvrContainer.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Lowest byte first: 00 02 00 00 gives 512. The caller makes sure that four bytes exist at this
// position.
std::uint32_t ReadUInt32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

} // namespace

bool PvrContainer::HasTag(std::span<const std::uint8_t> bytes)
{
    return bytes.size() > HeaderSize && bytes[44] == 'P' && bytes[45] == 'V' && bytes[46] == 'R' &&
           bytes[47] == '!';
}

std::optional<PvrContainer> PvrContainer::Parse(std::span<const std::uint8_t> bytes)
{
    // Also guards the reads below: the tag ends at byte 47, and they go no further than byte 27.
    if (!HasTag(bytes)) return std::nullopt;
    const std::uint32_t offset = ReadUInt32(bytes, 0);
    const std::uint32_t width = ReadUInt32(bytes, 4);
    const std::uint32_t height = ReadUInt32(bytes, 8);
    const int formatCode = bytes[16];
    const std::uint32_t bitsPerPixel = ReadUInt32(bytes, 24);
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) return std::nullopt;
    // Needed before the subtraction further down, which would wrap for an offset beyond the end.
    if (offset < HeaderSize || offset >= bytes.size()) return std::nullopt;
    PvrContainer texture;
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    // A depth above 64 becomes 0, which matches no compressed format and so ends as ARGB32.
    texture.format = FormatFor(formatCode, bitsPerPixel > 64 ? 0 : static_cast<int>(bitsPerPixel));
    const std::size_t expected = ExpectedSize(texture.format, texture.width, texture.height);
    // More data than expected is fine; only the first expected bytes are used.
    if (bytes.size() - offset < expected) return std::nullopt;
    texture.data = bytes.subspan(offset, expected);
    return texture;
}

PvrContainer::Format PvrContainer::FormatFor(int formatCode, int bitsPerPixel)
{
    if (formatCode == 24 || formatCode == 25)
    {
        if (bitsPerPixel == 2) return Format::PVRTC_RGBA2;
        if (bitsPerPixel == 4) return Format::PVRTC_RGBA4;
    }
    if (formatCode == 47)
    {
        if (bitsPerPixel == 2) return Format::ETC2_RGB;
        if (bitsPerPixel == 4) return Format::ETC2_RGBA8;
    }
    // Also reached by a known code with another depth, such as 24 with 8 bits.
    return Format::ARGB32;
}

std::string_view PvrContainer::FormatName(Format format)
{
    switch (format)
    {
    case Format::PVRTC_RGBA2:
        return "PVRTC_RGBA2";
    case Format::PVRTC_RGBA4:
        return "PVRTC_RGBA4";
    case Format::ETC2_RGB:
        return "ETC2_RGB";
    case Format::ETC2_RGBA8:
        return "ETC2_RGBA8";
    case Format::ARGB32:
        return "ARGB32";
    }
    // Reached only by a value outside the enumeration.
    return "ARGB32";
}

std::size_t PvrContainer::ExpectedSize(Format format, int width, int height)
{
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // Blocks of 4 x 4 pixels, rounded up: 5 x 5 pixels need 2 x 2 = 4 blocks, so 32 bytes as
    // ETC2_RGB and 64 as ETC2_RGBA8.
    const std::size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format)
    {
    // PVRTC works on whole blocks of at least 16 x 8 (2 bpp) or 8 x 8 (4 bpp) pixels.
    case Format::PVRTC_RGBA2:
        // Small pictures are raised to the minimum: 4 x 4 counts as 16 x 8, which at 2 bits per
        // pixel is 32 bytes.
        return std::max<std::size_t>(w, 16) * std::max<std::size_t>(h, 8) * 2 / 8;
    case Format::PVRTC_RGBA4:
        return std::max<std::size_t>(w, 8) * std::max<std::size_t>(h, 8) * 4 / 8;
    case Format::ETC2_RGB:
        return blocks * 8;
    case Format::ETC2_RGBA8:
        return blocks * 16;
    case Format::ARGB32:
        return w * h * 4;
    }
    return w * h * 4;
}

} // namespace pelluvia
