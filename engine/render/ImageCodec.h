#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine
{

enum class ImageKind
{
    Unknown,
    Png,
    Jpeg,
};

// PNG and JPEG decoding and encoding (libpng, libjpeg). Decoded pictures are flipped so
// that their rows run bottom-up like every texture. Nothing here throws: a broken or
// unsupported file logs a warning and gives nullptr, false or an empty buffer. A decode's
// warning names its `source` (the file's path or URL) when one is given.
class ImageCodec final
{
public:
    // From the file's signature.
    static ImageKind Detect(std::span<const std::uint8_t> bytes);

    // A new texture of the file's size: RGBA32 for PNG, RGB24 for JPEG, named by `source`.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string_view source = {});
    // For a picture that is only drawn: once the device holds it its pixels leave memory, and
    // whatever reads them later has them decoded again from `bytes`, which the texture keeps (a
    // compressed file is a small share of its pixels; see Texture::ReleasePixelsOnUpload).
    // nullptr, as Decode, when the file does not decode.
    static std::shared_ptr<Texture> DecodeDrawnOnly(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                    std::string_view source = {});
    // Decodes into an existing texture, which takes the file's size and keeps its format,
    // filter and name. On failure the texture is left as it was.
    static bool DecodeInto(std::span<const std::uint8_t> bytes, Texture& into, std::string_view source = {});

    // RGBA PNG (RGB for RGB24 textures); empty on failure.
    static std::vector<std::uint8_t> EncodePng(const Texture& texture);
    // Baseline JPEG, quality 1..100 (clamped); alpha is dropped.
    static std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 75);

    // Writes a PNG atomically (a temporary renamed over the target); parent folders are
    // created. False, with a warning, when encoding or writing fails.
    static bool SavePng(const Texture& texture, const std::filesystem::path& file);
};

} // namespace engine
