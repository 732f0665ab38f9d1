/*
 * Checks how bytes become textures: raw PVR containers, encoded pictures, synchronous and
 * asynchronous loads, and the pixel operations used for reduced photos. A load from bytes that
 * fails still hands back a texture, so failures are recognised by size or by comparing pixels with
 * Storage::failColor32. That shared picture has to be learned from undecodable bytes before a disk
 * read can tell a broken file from a good one. Asynchronous reads deliver through a callback while
 * RunUntil steps frames.
 */
#include "StorageFixture.h"

#include "storage/PvrContainer.h"
#include "storage/TextureResampler.h"

#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecoder.h"

#include <cmath>
#include <map>

namespace
{

using pelluvia::PvrContainer;
using pelluvia::Storage;
using pelluvia::TextureResampler;

// Builds a 52-byte header followed by the requested amount of filler. The arguments are written as
// given, without any check, so the same helper makes both sound and damaged containers.
std::vector<std::uint8_t> Pvr(std::uint32_t offset, std::uint32_t width, std::uint32_t height,
                              std::uint8_t code, std::uint32_t bpp, std::size_t dataBytes)
{
    std::vector<std::uint8_t> bytes(52, 0);
    auto put = [&](std::size_t at, std::uint32_t v)
    {
        // Lowest byte first, whatever the machine's own byte order: 52 becomes 34 00 00 00 in
        // hexadecimal.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, offset);
    put(4, width);
    put(8, height);
    bytes[16] = code;
    put(24, bpp);
    bytes[44] = 'P';
    bytes[45] = 'V';
    bytes[46] = 'R';
    bytes[47] = '!';
    // The filler differs from the zeros of the header, so a pixel byte of 0x5A shows that reading
    // began at the data.
    bytes.resize(bytes.size() + dataBytes, 0x5A);
    return bytes;
}

class TextureLoadingTest : public test::StorageFixture
{
};

TEST_F(TextureLoadingTest, RawContainersGiveTheHeadersFormatAndSize)
{
    // The code and the bits per pixel choose the format together: code 47 is ETC2 with 2 or 4 but
    // ARGB32 with 8. Each data size is just what an 8 x 8 picture needs. PVRTC at 2 bpp is counted
    // as 16 wide, giving 32 bytes; ETC2 has 2 x 2 blocks of 8 or 16 bytes; ARGB32 takes 256 bytes,
    // even when the header says 4 bpp.
    const struct
    {
        const char* name;
        std::uint8_t code;
        std::uint32_t bpp;
        std::size_t data;
        const char* format;
    } cases[] = {
        {"PVRTC 4 bpp", 25, 4, 8 * 8 / 2, "PVRTC_RGBA4"},   {"PVRTC 2 bpp", 24, 2, 16 * 8 / 4, "PVRTC_RGBA2"},
        {"ETC2 RGB", 47, 2, 2 * 2 * 8, "ETC2_RGB"},         {"ETC2 RGBA", 47, 4, 2 * 2 * 16, "ETC2_RGBA8"},
        {"code 47 with 8 bpp", 47, 8, 8 * 8 * 4, "ARGB32"}, {"other code", 3, 4, 8 * 8 * 4, "ARGB32"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto texture = Storage::GetTextureFromByte(Pvr(52, 8, 8, c.code, c.bpp, c.data), "t.pvr");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 8);
        EXPECT_EQ(texture->Height(), 8);
        // The texture is named after its format, not after the file name passed in.
        EXPECT_EQ(texture->name, c.format);
    }
    // Uncompressed data is loaded unchanged.
    const auto argb = Storage::GetTextureFromByte(Pvr(52, 8, 8, 3, 32, 8 * 8 * 4), "t.pvr");
    EXPECT_EQ(argb->RawData()[0], 0x5A);
}

TEST_F(TextureLoadingTest, DamagedRawHeadersAreFailedLoads)
{
    // Each row breaks one rule. The first three are about where the data lies: 100000 is beyond
    // the 308 bytes present, 10 falls inside the header, and 64 x 64 needs 16384 bytes where 256
    // exist. The huge width gives a byte count that does not fit in 32 bits. A zero height needs
    // no data at all, so the size check alone would let it pass.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"offset past the end", Pvr(100000, 8, 8, 3, 32, 256)},
        {"offset inside the header", Pvr(10, 8, 8, 3, 32, 256)},
        {"too little data for the size", Pvr(52, 64, 64, 3, 32, 256)},
        {"huge width", Pvr(52, 0x7FFFFFFF, 8, 3, 32, 256)},
        {"zero height", Pvr(52, 8, 0, 25, 4, 256)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The parser reports damage as no value, and the loader turns that into a 1 x 1 texture,
        // so its callers still get an object.
        EXPECT_EQ(PvrContainer::Parse(c.bytes), std::nullopt);
        const auto texture = Storage::GetTextureFromByte(c.bytes, "bad.pvr");
        EXPECT_EQ(texture->Width(), 1);
        EXPECT_EQ(texture->Height(), 1);
    }
}

TEST_F(TextureLoadingTest, ShortFilesGiveOnePixelWithoutDecoding)
{
    // Fifty-two bytes are exactly a header with nothing behind it, the longest input still treated
    // as too short.
    EXPECT_EQ(Storage::GetTextureFromByte(std::vector<std::uint8_t>(52, 1), "x")->Width(), 1);
    EXPECT_EQ(Storage::GetTextureFromByte({}, "x")->Width(), 1);
}

TEST_F(TextureLoadingTest, FailurePictureIsRecognised)
{
    // The real picture is 8 x 8 as well, so size cannot tell it from the failure picture and the
    // pixels have to.
    engine::Texture real(8, 8);
    real.Fill(engine::Color{0.1f, 0.2f, 0.3f, 1.0f});
    const auto png = engine::ImageCodec::EncodePng(real);
    // Well above the 52-byte limit, so these bytes reach the decoder instead of being turned away
    // for their length.
    const std::vector<std::uint8_t> garbage(200, 0x42);

    // Before the failure picture is learned every 8 x 8 texture passes; no texture never does.
    EXPECT_FALSE(
        Storage::IsTextureNotValid(Storage::GetTextureFromByte(garbage, "g").get(), "m", "g", false));
    EXPECT_TRUE(Storage::IsTextureNotValid(nullptr, "m", "none", false));

    // From here on the check compares pixels: the same garbage is now recognised, while the real
    // picture still passes.
    Storage::failColor32 = Storage::GetTextureFromByte(garbage, "g")->GetPixels32();
    EXPECT_TRUE(Storage::IsTextureNotValid(Storage::GetTextureFromByte(garbage, "g").get(), "m", "g", false));
    EXPECT_FALSE(Storage::IsTextureNotValid(Storage::GetTextureFromByte(png, "p").get(), "m", "p", false));
    EXPECT_TRUE(Storage::Equivalent({}, {}));
}

TEST_F(TextureLoadingTest, AsyncReadDeletesAnUnreadableFile)
{
    // This must come before the read. With no failure picture learned, the broken file would count
    // as valid and stay on disk.
    Storage::failColor32 =
        Storage::GetTextureFromByte(std::vector<std::uint8_t>(200, 0x42), "g")->GetPixels32();
    Storage::WriteBytes("/icons/broken.png", std::vector<std::uint8_t>(200, 0x42));
    bool called = false;
    std::shared_ptr<engine::Texture> got;
    Storage::GetTextureFromDiskAsync("/icons/broken.png",
                                     [&](auto t)
                                     {
                                         called = true;
                                         got = std::move(t);
                                     });
    // The callback never runs inside the call itself. It comes while frames are stepped, so the
    // captured locals have to live until then.
    EXPECT_FALSE(called);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(got->Width(), 1);
    EXPECT_FALSE(Storage::FileExists("/icons/broken.png"));
}

TEST_F(TextureLoadingTest, AsyncReadDecodesOnTheWorldsDecoder)
{
    // The test before this one reads without the decoder system. With it the outcome for a broken
    // file must be the same: a 1 x 1 texture and the file deleted.
    driver->world.AddSystem<engine::ImageDecoder>();
    Storage::failColor32 =
        Storage::GetTextureFromByte(std::vector<std::uint8_t>(200, 0x42), "g")->GetPixels32();
    Storage::WriteBytes("/icons/good.png", engine::ImageCodec::EncodePng(engine::Texture(5, 3)));
    Storage::WriteBytes("/icons/broken.png", std::vector<std::uint8_t>(200, 0x42));
    // Results are kept by path because the two reads may finish in either order. Both callbacks
    // have run once the map holds two entries.
    std::map<std::string, std::shared_ptr<engine::Texture>> got;
    for (const char* path : {"/icons/good.png", "/icons/broken.png"})
        Storage::GetTextureFromDiskAsync(path, [&got, path](auto t) { got[path] = std::move(t); });
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got["/icons/good.png"]->Width(), 5);
    // The format the main-thread decode gave.
    EXPECT_EQ(got["/icons/good.png"]->Format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(got["/icons/broken.png"]->Width(), 1);
    EXPECT_TRUE(Storage::FileExists("/icons/good.png"));
    EXPECT_FALSE(Storage::FileExists("/icons/broken.png"));
}

TEST_F(TextureLoadingTest, RedFixAndBoxBlur)
{
    // Full red is recoloured and keeps its alpha of 0.5, while a red of 0.6 is left alone.
    std::vector<engine::Color> pixels{{1.0f, 0.0f, 0.0f, 0.5f}, {0.6f, 0.0f, 0.0f, 1.0f}};
    TextureResampler::RedFix(pixels);
    EXPECT_EQ(pixels[0], (engine::Color{0.48f, 0.4f, 0.1f, 0.5f}));
    EXPECT_EQ(pixels[1], (engine::Color{0.6f, 0.0f, 0.0f, 1.0f}));

    // A single pixel has no neighbours, so the average is the pixel itself; dividing by a fixed 9
    // would darken it.
    std::vector<engine::Color> one{{0.3f, 0.6f, 0.9f, 0.2f}};
    TextureResampler::BoxBlur(one, 1, 1);
    EXPECT_EQ(one[0], (engine::Color{0.3f, 0.6f, 0.9f, 0.2f}));

    // 3 x 3 with one bright pixel in the corner: the corner averages 4, the centre 9.
    std::vector<engine::Color> grid(9, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    grid[0] = {0.9f, 0.9f, 0.9f, 0.5f};
    TextureResampler::BoxBlur(grid, 3, 3);
    EXPECT_NEAR(grid[0].r, 0.9f / 4, 1e-6);
    // Alpha is not blurred: averaging it over the corner's four pixels would give 0.875.
    EXPECT_FLOAT_EQ(grid[0].a, 0.5f);
    EXPECT_NEAR(grid[4].r, 0.9f / 9, 1e-6);
    // At an edge six pixels are in reach: 0.9 / 6 = 0.15. The average must use the original
    // values, since the corner's blurred 0.225 would give far less.
    EXPECT_NEAR(grid[1].r, 0.9f / 6, 1e-6);
}

TEST_F(TextureLoadingTest, ResamplersHandleOnePixelWideSources)
{
    // A source one pixel wide has no right-hand neighbour to blend with or step to. As the picture
    // is one flat colour, the last pixel of the 3 x 2 result must still be 0.5, give or take 8-bit
    // rounding.
    for (bool bilinear : {false, true})
    {
        SCOPED_TRACE(bilinear);
        engine::Texture thin(1, 5, engine::TextureFormat::ARGB32);
        thin.Fill(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        if (bilinear)
            TextureResampler::Bilinear(thin, 3, 2, {0, 0, 0, 0}, 0, false);
        else
            TextureResampler::Point(thin, 3, 2, {0, 0, 0, 0}, 0, false);
        EXPECT_EQ(thin.Width(), 3);
        EXPECT_EQ(thin.Height(), 2);
        EXPECT_NEAR(thin.GetPixel(2, 1).r, 0.5f, 0.01f);
    }
}

TEST_F(TextureLoadingTest, ReducedImageSetIs512HighAndColourCorrected)
{
    engine::Texture photo(1024, 768, engine::TextureFormat::ARGB32);
    photo.Fill(engine::Color{0.4f, 0.8f, 1.0f, 1.0f});
    Storage::WriteBytes("/lessons/y7/p.png", engine::ImageCodec::EncodePng(photo));
    bool called = false;
    const auto result = Storage::GetLocalImageFileAndResize(
        "/lessons/y7/p.png", [&] { called = true; }, false);
    // No frame has been stepped, so the callback must have run before the function returned.
    EXPECT_TRUE(called);
    ASSERT_NE(result, nullptr);
    // The height becomes 512 and the width follows the aspect, rounded down: 1024 * 512 / 768 =
    // 682.67 gives 682.
    EXPECT_EQ(result->Width(), 682);
    EXPECT_EQ(result->Height(), 512);
    const engine::Color c = result->GetPixel(300, 300);
    // The correction scales red by 0.45 and green by 0.75, so 0.4 becomes 0.18 and 0.8 becomes
    // 0.6; the opaque alpha ends at 0.7.
    EXPECT_NEAR(c.r, 0.4f * 0.45f, 0.01f);
    EXPECT_NEAR(c.g, 0.8f * 0.75f, 0.01f);
    EXPECT_NEAR(c.a, 0.7f, 0.01f);
    // The reduced picture replaces the file on disk, so the original 1024 x 768 is gone after the
    // first call.
    const auto stored = engine::ImageCodec::Decode(*Storage::ReadBytes("/lessons/y7/p.png"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Width(), 682);

    called = false;
    EXPECT_EQ(Storage::GetLocalImageFileAndResize(
                  "/lessons/y7/none.png", [&] { called = true; }, false),
              nullptr);
    // A missing file gives null, yet the callback still runs, so a caller waiting for it is not
    // left hanging.
    EXPECT_TRUE(called);
}

} // namespace
