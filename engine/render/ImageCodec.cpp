/*
 * Converts between PNG or JPEG file bytes and textures, using libpng and libjpeg. A decode goes
 * from Detect through DecodeAny to one library's decoder, which fills a Decoded with tightly
 * packed top-down rows; CopyInto then turns them bottom-up into a texture. Encoding runs the other
 * way: pixels are gathered from the texture, the rows reversed, and the library's output collected
 * in a growing memory buffer. Both libraries' callback-style errors leave by longjmp, so the
 * functions that call setjmp keep their C++ objects out of the jump's way and report failure by an
 * ordinary return value.
 */
#include "engine/render/ImageCodec.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

namespace
{
// Decoded pixels, top row first as the files store them.
struct Decoded
{
    int width = 0;
    int height = 0;
    int channels = 0; // 4 rgba or 3 rgb
    // Rows lie back to back without padding, so pixel (x, y) starts at (y * width + x) * channels;
    // CopyInto relies on this when it computes row offsets.
    std::vector<std::uint8_t> bytes;
};

// Names the file when the caller gave one, so that a broken picture can be found.
void WarnDecodeFailed(std::string_view kind, std::string_view source, std::string_view reason)
{
    std::string line(kind);
    line += " decode failed";
    if (!source.empty()) line.append(" for ").append(source);
    line.append(": ").append(reason);
    Log::Warning(line);
}

// Uses libpng's simplified API, which reports errors by return value and `image.message`, so no
// setjmp is needed here. The first call reads only the header, which lets the size be checked
// before pixel memory is allocated.
bool DecodePng(std::span<const std::uint8_t> data, Decoded& out, std::string_view source)
{
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    {
        WarnDecodeFailed("PNG", source, image.message);
        return false;
    }
    // Asks libpng to convert whatever the file holds (palette, greyscale, 16-bit) to 8-bit RGBA;
    // pictures without transparency get alpha 255.
    image.format = PNG_FORMAT_RGBA;
    // Bounds the allocation below: the largest accepted picture takes 16384 * 16384 * 4 =
    // 1,073,741,824 bytes, which still fits the 32-bit arithmetic of PNG_IMAGE_SIZE.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
    {
        // The read is abandoned between its two steps, so what the first one allocated has to be
        // released by hand.
        png_image_free(&image);
        WarnDecodeFailed("PNG", source, "unsupported size");
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    out.bytes.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed, top row first, as Decoded expects. No background is
    // needed because alpha is kept, and no colour map because the format is not a palette.
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr))
    {
        WarnDecodeFailed("PNG", source, image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

struct JpegError
{
    // Must stay the first member: libjpeg hands back a pointer to the manager, and OnJpegError
    // casts it to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit may not return, and its default ends the process. This one stores the text
// while the codec object still exists, then jumps back to the setjmp of the function that started
// the work.
void OnJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Drops libjpeg's warnings and trace messages. Damage that libjpeg can work around, such as a
// truncated end, therefore still counts as a successful decode and logs nothing.
void OnJpegMessage(j_common_ptr, int)
{
}

// Only plain C state lives in this frame, so the longjmp out of libjpeg skips no destructor.
bool DecodeJpegRaw(const std::uint8_t* data, unsigned long size, std::uint8_t* (*grow)(void*, std::size_t),
                   void* sink, int& width, int& height, char* message)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    // Returns 0 when first called; a later libjpeg error comes back here with 1. It is set before
    // the codec object is created because creation can raise an error too.
    if (setjmp(error.jump))
    {
        std::strcpy(message, error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Has to stand between jpeg_read_header, which picks a default, and jpeg_start_decompress,
    // which fixes the choice. It makes greyscale files come out with three channels as well.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    // Checked before `grow` allocates; the largest accepted picture needs 16384 * 16384 * 3 =
    // 805,306,368 bytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        std::strcpy(message, "unsupported size");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The vector itself stays with the caller and only a raw pointer is held here. The pointer
    // stays valid because nothing resizes the vector again during the read.
    std::uint8_t* rows = grow(sink, static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height)
    {
        // jpeg_read_scanlines advances output_scanline, which drives the loop. At width 100,
        // scanline 2 is written at byte 2 * 100 * 3 = 600.
        JSAMPROW row = rows + static_cast<std::size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(std::span<const std::uint8_t> data, Decoded& out, std::string_view source)
{
    char message[JMSG_LENGTH_MAX] = {};
    // Captures nothing, so that it converts to the plain function pointer DecodeJpegRaw takes; the
    // vector reaches it through `sink`.
    auto grow = [](void* sink, std::size_t n)
    {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(sink);
        bytes->resize(n);
        return bytes->data();
    };
    if (!DecodeJpegRaw(data.data(), static_cast<unsigned long>(data.size()), grow, &out.bytes, out.width,
                       out.height, message))
    {
        WarnDecodeFailed("JPEG", source, message);
        return false;
    }
    out.channels = 3;
    return true;
}

// Expects tightly packed RGB rows, bottom row first. On success `*buffer` holds memory allocated
// by libjpeg, which the caller must free.
bool EncodeJpegRaw(const std::uint8_t* rgb, int width, int height, int quality, unsigned char** buffer,
                   unsigned long* size, char* message)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    if (setjmp(error.jump))
    {
        std::strcpy(message, error.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With `*buffer` null libjpeg allocates the output and enlarges it as needed; the final
    // address and size are only stored by jpeg_finish_compress.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first, and resets the quantization tables, so the
    // quality must come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Files store the top row first; textures the bottom row.
        JSAMPROW row =
            const_cast<std::uint8_t*>(rgb) +
            static_cast<std::size_t>(height - 1 - static_cast<int>(info.next_scanline)) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Each decoder logs its own failure; only bytes with no known signature are reported here, so a
// bad picture gives one warning.
bool DecodeAny(std::span<const std::uint8_t> bytes, Decoded& out, std::string_view source)
{
    switch (ImageCodec::Detect(bytes))
    {
    case ImageKind::Png:
        return DecodePng(bytes, out, source);
    case ImageKind::Jpeg:
        return DecodeJpeg(bytes, out, source);
    case ImageKind::Unknown:
        break;
    }
    WarnDecodeFailed("Image", source, "neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return false;
}

// Top-down file rows into a bottom-up texture of the picture's size. A texture in the decoded
// layout (RGBA32 for four channels, RGB24 for three) takes whole rows, since a full-screen
// picture is decoded at start-up; any other format is converted straight into its pixels, a
// row at a time (home decodes its icons into ARGB textures while its first frame waits).
void CopyInto(const Decoded& d, Texture& texture)
{
    const TextureFormat layout = d.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * d.channels;
    if (texture.Format() == layout && texture.Width() == d.width && texture.Height() == d.height)
    {
        const std::span<std::uint8_t> pixels = texture.RawData();
        for (int y = 0; y < d.height; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * rowBytes],
                        &d.bytes[static_cast<std::size_t>(d.height - 1 - y) * rowBytes], rowBytes);
        texture.MarkDirty(texture.Bounds());
    }
    else if (const auto size = static_cast<std::size_t>(texture.BytesPerPixel());
             texture.Width() != d.width || texture.Height() != d.height ||
             texture.RawData().size() < static_cast<std::size_t>(d.width) * d.height * size)
    {
        Log::Warning("ImageCodec: the texture holds no pixels of the picture's size in memory");
    }
    else
    {
        const std::span<std::uint8_t> pixels = texture.RawData();
        const TextureFormat format = texture.Format();
        for (int y = 0; y < d.height; ++y)
        {
            // Reverses the row order: with a height of 3, texture row 0 reads file row 2 and
            // texture row 2 reads file row 0.
            const std::uint8_t* from = &d.bytes[static_cast<std::size_t>(d.height - 1 - y) * rowBytes];
            std::uint8_t* to = &pixels[static_cast<std::size_t>(y) * d.width * size];
            for (int x = 0; x < d.width; ++x, from += d.channels, to += size)
            {
                // A three-channel source has no alpha byte to read, so its pixels count as opaque.
                const std::uint8_t alpha = d.channels == 4 ? from[3] : std::uint8_t{255};
                switch (format)
                {
                case TextureFormat::RGBA32:
                    to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = alpha;
                    break;
                // Alpha comes first in memory: a source pixel 10, 20, 30 with alpha 40 is stored
                // as 40, 10, 20, 30.
                case TextureFormat::ARGB32:
                    to[0] = alpha, to[1] = from[0], to[2] = from[1], to[3] = from[2];
                    break;
                case TextureFormat::RGB24:
                    to[0] = from[0], to[1] = from[1], to[2] = from[2];
                    break;
                // Keeps coverage only and drops the colour, so a JPEG fills such a texture with
                // 255.
                case TextureFormat::Alpha8:
                    to[0] = alpha;
                    break;
                }
            }
        }
        texture.MarkDirty(texture.Bounds());
    }
    texture.Apply();
}
// libpng reports an error by calling this, which must not return.
[[noreturn]] void PngWriteError(png_structp png, png_const_charp message)
{
    // The error pointer is the `failure` string that EncodePngRows gave to
    // png_create_write_struct; it is filled before the jump and logged after it.
    auto* failure = static_cast<std::string*>(png_get_error_ptr(png));
    *failure = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void PngWriteWarning(png_structp, png_const_charp)
{
}

// libpng calls this many times with successive pieces of the file, so each is appended.
void PngWriteBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Memory needs no flushing, but passing null instead would make libpng use its default, which
// treats the io pointer as a stdio file.
void PngFlush(png_structp)
{
}

// One deflate pass over rows run through the "sub" filter: the adaptive choice of filters
// (libpng's default) costs twice the time for pictures of flat colour and line art (a colouring,
// a screen) and saves nothing on them. Empty on failure.
std::vector<std::uint8_t> EncodePngRows(const std::vector<png_bytep>& rows, int width, int height, bool rgb)
{
    // Kept out of the frame that setjmp may return to twice: only what it points at changes.
    auto out = std::make_unique<std::vector<std::uint8_t>>();
    auto failure = std::make_unique<std::string>();
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, failure.get(), PngWriteError, PngWriteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both allocations, since `info` is also null when `png` is.
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        Log::Warning("PNG encode failed: out of memory");
        return {};
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        Log::Warning("PNG encode failed: " + *failure);
        return {};
    }
    png_set_write_fn(png, out.get(), PngWriteBytes, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // Each byte is stored as its difference from the same channel one pixel to the left: a channel
    // running 200, 200, 200 becomes 200, 0, 0, which deflate packs well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(*out);
}
} // namespace

// Goes by the leading bytes, never by a file name. The size is tested before any byte is read, so
// empty or very short input gives Unknown.
ImageKind ImageCodec::Detect(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= sizeof png && std::equal(std::begin(png), std::end(png), bytes.begin()))
        return ImageKind::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

std::shared_ptr<Texture> ImageCodec::Decode(std::span<const std::uint8_t> bytes, std::string_view source)
{
    Decoded d;
    if (!DecodeAny(bytes, d, source)) return nullptr;
    // Created in the layout the pixels were decoded to, so CopyInto can take its whole-row path.
    auto texture = std::make_shared<Texture>(d.width, d.height,
                                             d.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    CopyInto(d, *texture);
    texture->name = std::string(source);
    return texture;
}

std::shared_ptr<Texture> ImageCodec::DecodeDrawnOnly(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                     std::string_view source)
{
    if (!bytes) return nullptr;
    // Decodes before `bytes` is moved into the callback below. The callback owns the bytes and a
    // copy of the name, since the view's characters may be gone when the pixels are needed again.
    std::shared_ptr<Texture> texture = Decode(*bytes, source);
    if (texture)
        texture->ReleasePixelsOnUpload([bytes = std::move(bytes), name = std::string(source)]
                                       { return Decode(*bytes, name); });
    return texture;
}

bool ImageCodec::DecodeInto(std::span<const std::uint8_t> bytes, Texture& into, std::string_view source)
{
    // Decoding goes to a temporary first, so a broken file is discovered before `into` is resized
    // or written.
    Decoded d;
    if (!DecodeAny(bytes, d, source)) return false;
    if (!into.Resize(d.width, d.height)) return false;
    CopyInto(d, into);
    return true;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Texture& texture)
{
    if (texture.IsDestroyed())
    {
        Log::Warning("PNG encode failed: the texture was destroyed");
        return {};
    }
    const bool rgb = texture.Format() == TextureFormat::RGB24;
    // Formats other than RGB24 are written with four channels, including those without colour or
    // with another byte order.
    const int channels = rgb ? 3 : 4;
    const int w = texture.Width(), h = texture.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * channels;
    std::vector<std::uint8_t> rows(rowBytes * h);
    const std::span<const std::uint8_t> raw = texture.RawData();
    // Pixels laid out as a PNG's are copied a row at a time; others are read pixel by pixel.
    const bool copyRows = (texture.Format() == TextureFormat::RGBA32 || rgb) && raw.size() == rows.size();
    // The texture's rows run bottom-up, a PNG's top-down.
    for (int y = 0; y < h; ++y)
    {
        std::uint8_t* row = &rows[static_cast<std::size_t>(h - 1 - y) * rowBytes];
        if (copyRows)
        {
            std::memcpy(row, raw.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
            continue;
        }
        for (int x = 0; x < w; ++x)
        {
            const Color32 c = texture.GetPixel32(x, y);
            std::uint8_t* p = row + static_cast<std::size_t>(x) * channels;
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            if (!rgb) p[3] = c.a;
        }
    }
    // `rows` was already filled in top-down order, so the pointers simply run forwards.
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rowPointers[static_cast<std::size_t>(y)] = &rows[static_cast<std::size_t>(y) * rowBytes];
    return EncodePngRows(rowPointers, w, h, rgb);
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const Texture& texture, int quality)
{
    if (texture.IsDestroyed())
    {
        Log::Warning("JPEG encode failed: the texture was destroyed");
        return {};
    }
    const int w = texture.Width(), h = texture.Height();
    // Stays bottom-up like the texture; EncodeJpegRaw reverses the rows as it feeds them to
    // libjpeg.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Color32 c = texture.GetPixel32(x, y);
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = EncodeJpegRaw(rgb.data(), w, h, std::clamp(quality, 1, 100), &buffer, &size, message);
    std::vector<std::uint8_t> out;
    if (ok)
        out.assign(buffer, buffer + size);
    else
        Log::Warning(std::string("JPEG encode failed: ") + message);
    // The buffer came from libjpeg's malloc, not from new; `out` has its own copy by now, and
    // freeing null does nothing.
    std::free(buffer);
    return out;
}

bool ImageCodec::SavePng(const Texture& texture, const std::filesystem::path& file)
{
    // An empty result means the encoding failed and was logged; nothing is written then, so a file
    // already at that path stays.
    const std::vector<std::uint8_t> bytes = EncodePng(texture);
    return !bytes.empty() && FileSystem::WriteBytes(file, bytes);
}

} // namespace engine
