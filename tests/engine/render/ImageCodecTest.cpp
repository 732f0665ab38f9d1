/*
 * Writes small textures out as PNG or JPEG, decodes the bytes again and compares size, format,
 * pixels and row order with what went in. The expected values come from the source texture itself
 * or from textures filled through ordinary pixel writes, so no picture files are needed on disk. A
 * shared fixture holds a small picture and silences the log's echo while a test runs. Besides the
 * round trips, the tests cover decoding into an existing texture, damaged input, the area left
 * pending for upload, and saving to a file.
 */
#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace
{

using engine::Color32;
using engine::ImageCodec;
using engine::Texture;

// Each test gets a fresh fixture, so a test may change the picture without affecting another. The
// picture is wider than it is high and its marked pixels lie off any symmetry, so a flipped row
// order, a mirrored row or swapped colour channels would show up in a comparison.
class ImageCodecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The echo setting belongs to the log as a whole and outlives the fixture, which is why
        // TearDown must switch it back on for tests that run later in the same process.
        engine::Log::SetEchoToStderr(false);
        picture.SetPixel32(0, 0, {255, 0, 0, 255}); // bottom-left
        picture.SetPixel32(2, 1, {0, 0, 255, 128}); // top-right
        picture.SetPixel32(1, 1, {10, 200, 30, 255});
    }
    void TearDown() override
    {
        engine::Log::SetEchoToStderr(true);
        // Removing a folder that does not exist is no error, so tests that save nothing can share
        // this step.
        std::filesystem::remove_all(folder);
    }

    Texture picture{3, 2};
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which matters because TearDown deletes it whole.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pel-codec-" + std::to_string(getpid()));
};

TEST_F(ImageCodecTest, PngRoundTripKeepsPixelsAndRowOrder)
{
    const auto bytes = ImageCodec::EncodePng(picture);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ImageCodec::Detect(bytes), engine::ImageKind::Png);
    const auto decoded = ImageCodec::Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(decoded->GetPixels32(), picture.GetPixels32());
}

// An empty device resource: it is enough to make a texture count as held by the device, with no
// graphics context needed.
struct DeviceCopy final : engine::GpuResource
{
};

// A picture decoded to be drawn lets its pixels go once the device holds it, and reads them back
// from the file's bytes as they were; a file that does not decode gives none.
TEST_F(ImageCodecTest, APictureDecodedToBeDrawnKeepsItsPixelsOnTheDeviceAlone)
{
    // The bytes are handed over by shared pointer because the texture needs them later: once its
    // own pixels are gone, reading it means going back to the file's data.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(ImageCodec::EncodePng(picture));
    const auto decoded = ImageCodec::DecodeDrawnOnly(bytes, "picture.png");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->name, "picture.png");
    EXPECT_TRUE(decoded->HoldsPixels()) << "until the device holds a copy";
    decoded->SetGpu(std::make_unique<DeviceCopy>());
    // Both steps come before the pixels are expected to be gone: a device copy is attached, then
    // the pending upload is taken. The GetPixels32 check that follows therefore runs on a texture
    // that no longer holds pixels.
    decoded->TakePendingUpload();
    EXPECT_FALSE(decoded->HoldsPixels());
    EXPECT_EQ(decoded->GetPixels32(), picture.GetPixels32());
    // An empty buffer and a null pointer are separate inputs, and both must give null.
    EXPECT_EQ(ImageCodec::DecodeDrawnOnly(std::make_shared<const std::vector<std::uint8_t>>()), nullptr);
    EXPECT_EQ(ImageCodec::DecodeDrawnOnly(nullptr), nullptr);
}

// Rows copied whole (RGBA, RGB) and pixels read one by one (the other layouts) come out alike.
TEST_F(ImageCodecTest, PngRoundTripOfEveryLayoutKeepsWhatTheTextureReads)
{
    for (const engine::TextureFormat format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32,
                                               engine::TextureFormat::RGB24, engine::TextureFormat::Alpha8})
    {
        // Width and height differ, so mixed-up axes would show. The colours stay within a byte: at
        // x = 4, y = 2 they are 160, 180, 7 and 255 - 120 - 2 = 133, the lowest alpha used.
        Texture texture(5, 3, format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                texture.SetPixel32(x, y,
                                   {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(90 * y), 7,
                                    static_cast<std::uint8_t>(255 - 30 * x - y)});
        const auto decoded = ImageCodec::Decode(ImageCodec::EncodePng(texture));
        ASSERT_NE(decoded, nullptr) << static_cast<int>(format);
        // Compared with what the source texture reads back, not with the colours written above,
        // because a layout such as RGB24 or Alpha8 cannot store all four channels.
        EXPECT_EQ(decoded->GetPixels32(), texture.GetPixels32()) << static_cast<int>(format);
    }
}

TEST_F(ImageCodecTest, JpegRoundTripIsCloseAndOpaque)
{
    Texture flat(16, 16, engine::TextureFormat::RGB24);
    flat.Fill({0.2f, 0.6f, 0.9f, 1});
    // The rectangle is x, y, width, height, so it covers rows 8 to 15, which are the upper half
    // because row 0 is at the bottom; 16 * 8 = 128 colours fill it.
    flat.SetPixels32({0, 8, 16, 8}, std::vector<Color32>(128, Color32{250, 250, 250, 255})); // top half light
    const auto bytes = ImageCodec::EncodeJpeg(flat, 95);
    ASSERT_FALSE(bytes.empty());
    const auto decoded = ImageCodec::Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Format(), engine::TextureFormat::RGB24);
    // Rows 2 and 13 keep away from the edge between the halves at row 8, where lossy compression
    // may blend the two colours. The fill gives 0.2 * 255 = 51 for red and 0.9 * 255 = 229.5,
    // about 230, for blue; the tolerance of 6 covers compression loss.
    const Color32 bottom = decoded->GetPixel32(4, 2), top = decoded->GetPixel32(4, 13);
    EXPECT_NEAR(bottom.r, 51, 6);
    EXPECT_NEAR(bottom.b, 230, 6);
    EXPECT_GT(top.r, 240) << "the file's first row is the texture's top row";
    EXPECT_EQ(bottom.a, 255);
}

TEST_F(ImageCodecTest, BrokenFilesFailWithoutCrashing)
{
    const auto png = ImageCodec::EncodePng(picture);
    const auto jpeg = ImageCodec::EncodeJpeg(picture);
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The inputs break off at different stages: before any signature, right after the 8-byte PNG
    // signature, within the PNG data, and within the JPEG header. A signature that is recognised
    // must not be enough for success.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
        {"truncated jpeg header", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ImageCodec::Decode(c.bytes), nullptr);
        // A new target for each case, so that a change made by one broken input cannot hide behind
        // another.
        Texture keep(5, 5);
        EXPECT_FALSE(ImageCodec::DecodeInto(c.bytes, keep));
        EXPECT_EQ(keep.Width(), 5) << "left as it was";
    }
}

TEST_F(ImageCodecTest, DecodeIntoTakesTheFilesSizeAndKeepsTheFormat)
{
    // Size and format both differ from what the PNG would give by itself, so the checks tell apart
    // what is taken from the file (the size) and what stays with the texture (format and name).
    Texture canvas(1, 1, engine::TextureFormat::ARGB32);
    canvas.name = "canvas";
    ASSERT_TRUE(ImageCodec::DecodeInto(ImageCodec::EncodePng(picture), canvas));
    EXPECT_EQ(canvas.Width(), 3);
    EXPECT_EQ(canvas.Height(), 2);
    EXPECT_EQ(canvas.Format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(canvas.name, "canvas");
    EXPECT_EQ(canvas.GetPixel32(2, 1), (Color32{0, 0, 255, 128}));
}

// Every texture layout gets the picture's pixels in its own byte order, rows bottom-up, from a
// four- and a three-channel file alike (what the texture's own pixel writes would store).
TEST_F(ImageCodecTest, DecodeIntoConvertsEveryPixelToTheTexturesLayout)
{
    Texture opaque(3, 2, engine::TextureFormat::RGB24);
    opaque.SetPixel32(0, 0, {255, 0, 0, 255});
    // Three different channel values make any swap of channels visible in the stored bytes.
    opaque.SetPixel32(2, 1, {1, 2, 3, 255});
    for (const Texture* source : {&picture, &opaque})
        for (const auto format : {engine::TextureFormat::RGBA32, engine::TextureFormat::ARGB32,
                                  engine::TextureFormat::RGB24, engine::TextureFormat::Alpha8})
        {
            SCOPED_TRACE(testing::Message() << "channels " << (source == &picture ? 4 : 3) << ", format "
                                            << static_cast<int>(format));
            Texture into(1, 1, format);
            ASSERT_TRUE(ImageCodec::DecodeInto(ImageCodec::EncodePng(*source), into));
            Texture expected(3, 2, format);
            ASSERT_TRUE(expected.SetPixels32(source->GetPixels32()));
            // Raw bytes are compared rather than colours read back, since a wrong byte order could
            // cancel out if reading and writing shared it. The form of std::equal with four
            // iterators also fails when the lengths differ.
            const auto got = into.RawData(), want = expected.RawData();
            EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end()));
        }
}

// Decoded pictures are written past the per-pixel bookkeeping (whole rows, or all pixels in one
// write): the whole picture must still reach the graphics device.
TEST_F(ImageCodecTest, DecodedPicturesArePendingUploadWhole)
{
    Texture flat(4, 3, engine::TextureFormat::RGB24);
    flat.Fill({0.5f, 0.5f, 0.5f, 1});
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // A reference, so the decode changes the texture declared outside the loop and the case
        // itself can stay const.
        Texture& into;
    };
    // The targets start at 1x1, so a pending area left over from before the decode would be too
    // small to match the new bounds.
    Texture rgba(1, 1, engine::TextureFormat::RGBA32);
    Texture rgb(1, 1, engine::TextureFormat::RGB24);
    Texture argb(1, 1, engine::TextureFormat::ARGB32);
    for (const Case& c : {Case{"png into RGBA32", ImageCodec::EncodePng(picture), rgba},
                          Case{"jpeg into RGB24", ImageCodec::EncodeJpeg(flat, 90), rgb},
                          Case{"png into ARGB32", ImageCodec::EncodePng(picture), argb}})
    {
        ASSERT_TRUE(ImageCodec::DecodeInto(c.bytes, c.into)) << c.name;
        EXPECT_EQ(c.into.TakePendingUpload(), c.into.Bounds()) << c.name;
    }
    const auto decoded = ImageCodec::Decode(ImageCodec::EncodePng(picture));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->TakePendingUpload(), decoded->Bounds());
}

TEST_F(ImageCodecTest, SavePngCreatesFoldersAndLeavesNoTemporary)
{
    const auto file = folder / "nested" / "shot.png";
    ASSERT_TRUE(ImageCodec::SavePng(picture, file));
    std::ifstream in(file, std::ios::binary);
    // The stream is read byte by byte without skipping whitespace, and the empty braces stand for
    // the end-of-stream iterator.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto decoded = ImageCodec::Decode(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetPixels32(), picture.GetPixels32());
    // A single entry in the folder means that the picture is there and no temporary file remains
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

} // namespace
