/*
 * Checks the pixel store behind textures: byte order per format, block reads and writes, upload
 * tracking, sampling, copies, and the questions whether a block is clear or opaque. Writes mark a
 * dirty area, Apply queues it, and TakePendingUpload hands it over once. Later tests cover
 * textures whose pixels live on the device: render targets, which hold none, and pictures that
 * drop theirs after the upload and fetch them from a source when read. An empty GpuResource plays
 * the device copy, so no graphics context is needed.
 */
#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using engine::Color32;
using engine::RectInt;
using engine::Texture;
using engine::TextureFormat;

// The echo switch is static and so outlives a test; TearDown turns it on again for whatever runs
// next.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

// One format with its expected bytes and read-back colour. The length of `bytes` doubles as the
// format's bytes per pixel.
struct FormatCase
{
    TextureFormat format;
    std::vector<std::uint8_t> bytes; // of the colour (10, 20, 30, 40) in memory
    // A channel the format lacks reads as 255: RGB24 loses the alpha of 40, and Alpha8 loses the
    // colour and reads white.
    Color32 reads;
};

class TextureFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(TextureFormatTest, PixelsAreStoredInTheFormatsByteOrder)
{
    const FormatCase& c = GetParam();
    Texture texture(2, 1, c.format);
    texture.SetPixel32(1, 0, {10, 20, 30, 40});
    const auto raw = texture.RawData();
    const std::size_t bpp = c.bytes.size();
    // The second pixel is the one written, so its bytes start one pixel in: 3..5 for RGB24, 4..7
    // for the four-byte formats. A wrong pixel stride would show here.
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + bpp, raw.begin() + 2 * bpp), c.bytes);
    EXPECT_EQ(texture.GetPixel32(1, 0), c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TextureFormatTest,
    ::testing::Values(FormatCase{TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
                      FormatCase{TextureFormat::ARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
                      FormatCase{TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
                      FormatCase{TextureFormat::Alpha8, {40}, {255, 255, 255, 40}}));

TEST_F(TextureTest, PixelArraysRunBottomUpRowByRow)
{
    Texture texture(2, 2);
    const std::vector<Color32> pixels{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}};
    ASSERT_TRUE(texture.SetPixels32(pixels));
    EXPECT_EQ(texture.GetPixel32(0, 0).r, 1); // bottom-left
    EXPECT_EQ(texture.GetPixel32(1, 0).r, 2);
    EXPECT_EQ(texture.GetPixel32(0, 1).r, 3); // top-left
    EXPECT_EQ(texture.GetPixels32(), pixels);
    // Column 1 over both rows: the indices y * 2 + x are 1 and 3.
    EXPECT_EQ(texture.GetPixels32({1, 0, 1, 2}), (std::vector<Color32>{pixels[1], pixels[3]}));
}

// Each call breaks one rule. The block at (3, 3) has the right count but reaches to 5 in a texture
// of 4; the 2 x 1 block fits but wants two pixels, not four; the raw buffer should have 4 x 4 x 4
// = 64 bytes. A refused read gives an empty vector, and a refused resize leaves the old size.
TEST_F(TextureTest, BadBlocksAndBuffersAreRefusedWithoutChange)
{
    Texture texture(4, 4);
    texture.Fill({1, 1, 1, 1});
    const std::vector<Color32> four(4, Color32{});
    EXPECT_FALSE(texture.SetPixels32({3, 3, 2, 2}, four)) << "outside";
    EXPECT_FALSE(texture.SetPixels32({0, 0, 2, 1}, four)) << "wrong count";
    EXPECT_FALSE(texture.SetPixels32(four)) << "whole texture needs 16";
    EXPECT_FALSE(texture.LoadRawData(std::vector<std::uint8_t>(10)));
    EXPECT_TRUE(texture.GetPixels32({3, 3, 2, 2}).empty());
    EXPECT_FALSE(texture.Resize(0, 5));
    EXPECT_EQ(texture.GetPixel32(2, 2), (Color32{255, 255, 255, 255}));
    texture.SetPixel32(-1, 9, {}); // ignored
    // Reads clamp to the nearest pixel, here (0, 3), while writes outside are dropped. Had the
    // write above been clamped as well, it would have cleared this same pixel and the read would
    // not be white.
    EXPECT_EQ(texture.GetPixel32(-5, 99), (Color32{255, 255, 255, 255})) << "reads clamp";
}

TEST_F(TextureTest, ApplyQueuesTheUnionOfDirtyRectanglesForOneUpload)
{
    Texture texture(8, 8);
    texture.Apply();
    EXPECT_EQ(texture.TakePendingUpload(), (RectInt{0, 0, 8, 8})) << "a new texture uploads whole";
    texture.SetPixel32(1, 1, {});
    texture.SetPixels32({4, 5, 2, 2}, std::vector<Color32>(4));
    EXPECT_FALSE(texture.HasPendingUpload()) << "nothing goes up before Apply";
    texture.Apply();
    texture.Apply();
    // The dirty blocks span x 1..5 and y 1..6, so their union starts at (1, 1) and is 5 wide and 6
    // high. The second Apply had nothing new to add and must not lose what the first one queued.
    EXPECT_EQ(texture.TakePendingUpload(), (RectInt{1, 1, 5, 6}));
    EXPECT_FALSE(texture.HasPendingUpload());

    std::vector<std::uint8_t> canvas(8 * 8 * 4, 7);
    // The buffer always covers the whole texture, 256 bytes, even when a region is given; the
    // region only picks which pixels are taken from it. Pixel (3, 3) therefore keeps its old value
    // although the buffer holds 7s for it.
    ASSERT_TRUE(texture.LoadRawData(canvas, {2, 3, 1, 1}));
    texture.Apply();
    EXPECT_EQ(texture.TakePendingUpload(), (RectInt{2, 3, 1, 1}));
    EXPECT_EQ(texture.GetPixel32(2, 3), (Color32{7, 7, 7, 7}));
    EXPECT_EQ(texture.GetPixel32(3, 3), (Color32{})) << "outside the region stays";
}

TEST_F(TextureTest, BilinearSamplingBlendsNeighboursAndFollowsTheWrapMode)
{
    Texture texture(2, 1);
    texture.SetPixel(0, 0, {0, 0, 0, 1});
    texture.SetPixel(1, 0, {1, 1, 1, 1});
    struct Case
    {
        engine::WrapMode wrap;
        float u;
        float expected;
    };
    // A sample's texel position is u * 2 - 0.5. So u = 0.25 and 0.75 hit the two centres, and 0.5
    // lies midway. At u = 1 the position is 1.5, between texel 1 and one past the end: Clamp takes
    // texel 1 twice and gives 1, Repeat goes round to texel 0 and gives 0.5.
    const Case cases[] = {
        {engine::WrapMode::Clamp, 0.25f, 0.0f}, {engine::WrapMode::Clamp, 0.5f, 0.5f},
        {engine::WrapMode::Clamp, 0.75f, 1.0f}, {engine::WrapMode::Clamp, 1.0f, 1.0f},
        {engine::WrapMode::Repeat, 1.0f, 0.5f}, {engine::WrapMode::Repeat, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.u);
        texture.wrapMode = c.wrap;
        EXPECT_NEAR(texture.GetPixelBilinear(c.u, 0.5f).r, c.expected, 1e-5f);
    }
}

// Red holds 10 * x and green 10 * y, so a pixel's colour tells where it came from.
TEST_F(TextureTest, CopiesScaleCropAndConvert)
{
    Texture texture(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            texture.SetPixel32(
                x, y, {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0, 255});
    // The block is cut to the texture: from (1, 1) only 3 x 1 pixels remain of the 5 x 5 asked
    // for. A block wholly outside gives null.
    const auto crop = texture.Cropped({1, 1, 5, 5});
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->Width(), 3);
    EXPECT_EQ(crop->Height(), 1);
    EXPECT_EQ(crop->GetPixel32(0, 0), (Color32{10, 10, 0, 255}));
    EXPECT_EQ(texture.Cropped({9, 9, 1, 1}), nullptr);

    const auto half = texture.Scaled(2, 1);
    ASSERT_NE(half, nullptr);
    // The new pixel's centre falls on the corner between four old ones, which count equally: red
    // (0 + 10 + 0 + 10) / 4 = 5, and green likewise.
    EXPECT_EQ(half->GetPixel32(0, 0), (Color32{5, 5, 0, 255})) << "average of the left 2 x 2";
    EXPECT_EQ(texture.Scaled(0, 1), nullptr);

    const auto argb = texture.Converted(TextureFormat::ARGB32);
    EXPECT_EQ(argb->GetPixels32(), texture.GetPixels32());
    EXPECT_EQ(argb->RawData()[0], 255) << "alpha first";
}

TEST_F(TextureTest, SolidTexturesAreAppliedPointFilteredFills)
{
    for (int side : {1, 2})
    {
        const auto t = Texture::Solid(side, side, {0, 1, 0, 0.5f});
        EXPECT_EQ(t->Width(), side);
        EXPECT_EQ(t->filterMode, engine::FilterMode::Point);
        // Solid has already called Apply, so its caller can draw the texture without doing so.
        EXPECT_TRUE(t->HasPendingUpload());
        for (const Color32& c : t->GetPixels32())
            EXPECT_EQ(c, (Color32{0, 255, 0, 128}));
    }
}

TEST_F(TextureTest, ClearBlocksAreThoseWithoutAlphaAndFollowEveryWrite)
{
    // 40 x 40 crosses the map's cells: ink at (17, 3) lies in a cell shared with clear pixels.
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::Alpha8})
    {
        Texture texture(40, 40, format);
        EXPECT_TRUE(texture.IsClear(texture.Bounds())) << "new textures are transparent";
        // Black with an alpha of 1 is the faintest ink there is: the colour has no say, and any
        // alpha above 0 counts.
        texture.SetPixel32(17, 3, {0, 0, 0, 1});
        EXPECT_FALSE(texture.IsClear(texture.Bounds()));
        EXPECT_FALSE(texture.IsClear({17, 3, 1, 1}));
        // This block starts at x = 18, one column right of the ink, and the next one at y = 4, one
        // row above it. A cell that holds ink is not proof enough, so the pixels inside the block
        // have to decide.
        EXPECT_TRUE(texture.IsClear({18, 0, 22, 40})) << "ink beside the block, in a cell it shares";
        EXPECT_TRUE(texture.IsClear({0, 4, 40, 36}));
        // Clipped, the block covers x 0..17 and y 0..3, with the ink in its very last corner; an
        // end one too short would miss it.
        EXPECT_FALSE(texture.IsClear({-5, -5, 23, 9})) << "a block reaching outside is clipped";
        EXPECT_TRUE(texture.IsClear({50, 50, 4, 4})) << "nothing of the texture in the block";
        // Every way of writing is seen by the next question.
        texture.SetPixel32(17, 3, {0, 0, 0, 0});
        EXPECT_TRUE(texture.IsClear(texture.Bounds()));
        const std::vector<Color32> ink(4, Color32{0, 0, 0, 255});
        ASSERT_TRUE(texture.SetPixels32({30, 30, 2, 2}, ink));
        EXPECT_FALSE(texture.IsClear({30, 30, 1, 1}));
        texture.Fill({0, 0, 0, 0});
        EXPECT_TRUE(texture.IsClear(texture.Bounds()));
        // The alpha byte of the top-right pixel.
        const std::size_t alphaAt = texture.RawData().size() - (format == TextureFormat::ARGB32 ? 4 : 1);
        std::vector<std::uint8_t> bytes(texture.RawData().begin(), texture.RawData().end());
        bytes[alphaAt] = 255;
        ASSERT_TRUE(texture.LoadRawData(bytes, {39, 39, 1, 1}));
        EXPECT_FALSE(texture.IsClear({39, 39, 1, 1}));
        texture.Fill({0, 0, 0, 0});
        ASSERT_TRUE(texture.SwapRawData(bytes));
        EXPECT_FALSE(texture.IsClear({39, 39, 1, 1}));
        // Writing through RawData goes unnoticed by the texture; MarkDirty has to follow, or a
        // kept answer could be out of date.
        texture.RawData()[alphaAt] = 0;
        texture.MarkDirty({39, 39, 1, 1});
        EXPECT_TRUE(texture.IsClear(texture.Bounds())) << "a write through the raw bytes, marked dirty";
        ASSERT_TRUE(texture.Resize(8, 8));
        EXPECT_TRUE(texture.IsClear(texture.Bounds()));
    }
    // In the cases from here on the answer must be no, as a yes would let a caller leave out
    // something that shows.
    Texture opaque(4, 4, TextureFormat::RGB24);
    EXPECT_FALSE(opaque.IsClear(opaque.Bounds())) << "a texture without alpha always shows";
    Texture target(4, 4);
    target.SetRenderTarget(true);
    EXPECT_FALSE(target.IsClear(target.Bounds())) << "a render target's pixels are drawn on the device";
    Texture gone(4, 4);
    gone.Destroy();
    EXPECT_FALSE(gone.IsClear({0, 0, 4, 4})) << "a destroyed texture draws white";
}

// The counterpart of the test for clear blocks. A block that misses the texture counts as opaque
// as well as clear, since no pixel in it speaks against either.
TEST_F(TextureTest, OpaqueBlocksAreThoseWithFullAlphaAndTheWholeAnswerFollowsEveryWrite)
{
    for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::Alpha8})
    {
        Texture texture(40, 40, format);
        EXPECT_FALSE(texture.IsOpaque(texture.Bounds())) << "new textures are transparent";
        texture.Fill({1, 1, 1, 1});
        // Surveyed before the first question, so that the writes below have an answer for the
        // whole texture to overturn.
        texture.Survey();
        EXPECT_TRUE(texture.IsOpaque(texture.Bounds()));
        // The whole texture's answer is kept; each way of writing drops it.
        texture.SetPixel32(17, 3, {255, 255, 255, 254});
        EXPECT_FALSE(texture.IsOpaque(texture.Bounds()));
        EXPECT_FALSE(texture.IsOpaque({-5, -5, 23, 9})) << "a block reaching outside is clipped";
        EXPECT_TRUE(texture.IsOpaque({18, 0, 22, 40})) << "the see-through pixel beside the block";
        EXPECT_TRUE(texture.IsOpaque({50, 50, 4, 4})) << "nothing of the texture in the block";
        const std::vector<Color32> full(1, Color32{255, 255, 255, 255});
        // Rewriting the one see-through pixel turns the whole answer back to opaque, so an answer
        // can change in both directions.
        ASSERT_TRUE(texture.SetPixels32({17, 3, 1, 1}, full));
        EXPECT_TRUE(texture.IsOpaque(texture.Bounds()));
        const std::size_t alphaAt = texture.RawData().size() - (format == TextureFormat::ARGB32 ? 4 : 1);
        texture.RawData()[alphaAt] = 0;
        texture.MarkDirty({39, 39, 1, 1});
        EXPECT_FALSE(texture.IsOpaque(texture.Bounds())) << "a write through the raw bytes, marked dirty";
        std::vector<std::uint8_t> bytes(texture.RawData().begin(), texture.RawData().end());
        bytes[alphaAt] = 255;
        ASSERT_TRUE(texture.SwapRawData(bytes));
        EXPECT_TRUE(texture.IsOpaque(texture.Bounds()));
        ASSERT_TRUE(texture.Resize(8, 8));
        EXPECT_FALSE(texture.IsOpaque(texture.Bounds())) << "a resized texture starts transparent";
    }
    Texture rgb(4, 4, TextureFormat::RGB24);
    EXPECT_TRUE(rgb.IsOpaque(rgb.Bounds())) << "a texture without alpha is opaque throughout";
    Texture target(4, 4);
    // Filled opaque first, so that the refusal comes from being a render target and not from the
    // pixels. Such a texture is neither clear nor opaque. The destroyed one below is filled for
    // the same reason.
    target.Fill({1, 1, 1, 1});
    target.SetRenderTarget(true);
    EXPECT_FALSE(target.IsOpaque(target.Bounds())) << "a render target's pixels are drawn on the device";
    Texture gone(4, 4);
    gone.Fill({1, 1, 1, 1});
    gone.Destroy();
    EXPECT_FALSE(gone.IsOpaque({0, 0, 4, 4}));
}

TEST_F(TextureTest, DestroyedTextureIsEmptyAndRefusesWrites)
{
    Texture texture(3, 3);
    texture.Destroy();
    EXPECT_TRUE(texture.IsDestroyed());
    EXPECT_EQ(texture.Width(), 0);
    EXPECT_TRUE(texture.RawData().empty());
    // An empty buffer matches the size of 0 x 0, yet it is refused, because the texture is
    // destroyed.
    EXPECT_FALSE(texture.LoadRawData({}));
    EXPECT_EQ(texture.GetPixel32(0, 0), Color32{});
    EXPECT_TRUE(texture.Resize(2, 2)) << "a resize brings it back";
    EXPECT_FALSE(texture.IsDestroyed());
}

// Bytes the allocator has handed out and not had back.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts blocks inside the allocator's arenas, hblkhd those it mapped on their own.
    // Large buffers are usually mapped, so either number alone could miss the pixels.
    return info.uordblks + info.hblkhd;
}

// A released picture gives its pixels' memory back, whether destroyed or made a render target
// (whose pixels live on the device), and not only its size.
TEST_F(TextureTest, ReleasedPixelsGiveTheirMemoryBack)
{
    // 16,777,216 bytes for one RGBA picture. The check below asks for nine tenths of it, which
    // leaves room for small allocations made in between.
    constexpr std::size_t bytes = std::size_t{2048} * 2048 * 4;
    for (const bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "Destroy" : "render target");
        Texture texture(2048, 2048);
        // Measured with the pixels already allocated, so that the later difference is what was
        // given back.
        const std::size_t held = HeapInUse();
        if (destroy)
        {
            texture.Destroy();
        }
        else
        {
            texture.SetRenderTarget(true);
            // The size is the same as before; resizing a render target must still not allocate
            // pixels for it.
            ASSERT_TRUE(texture.Resize(2048, 2048));
        }
        EXPECT_GE(held - HeapInUse(), bytes * 9 / 10);
    }
}

} // namespace

namespace
{

// A render target's picture lives on the device: its colour texture holds no memory pixels, and
// every way of reading or copying it still behaves as for a picture of transparent black.
TEST_F(TextureTest, ARenderTargetsTextureHoldsNoPixelsYetReadsAndCopiesSafely)
{
    engine::RenderTexture target(64, 32);
    Texture& texture = *target.ColorTexture();
    EXPECT_TRUE(texture.RawData().empty());
    EXPECT_EQ(texture.Width(), 64);
    EXPECT_EQ(texture.Height(), 32);
    EXPECT_EQ(texture.GetPixel32(10, 10), Color32{});
    EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f).a, 0.0f);
    // Reads are answered as transparent black in the size asked for, 4 x 2 = 8 pixels, and not as
    // an empty vector, which stands for a refused block.
    EXPECT_EQ(texture.GetPixels32(RectInt{0, 0, 4, 2}), std::vector<Color32>(8));
    texture.SetPixel32(1, 1, Color32{1, 2, 3, 4});
    EXPECT_EQ(texture.GetPixel32(1, 1), Color32{}) << "a write has nowhere to go";
    // The block write reports that nothing was stored, whereas SetPixel32 above drops its value
    // silently.
    EXPECT_FALSE(texture.SetPixels32(RectInt{0, 0, 1, 1}, std::vector<Color32>(1, Color32{1, 2, 3, 4})));

    // Copies are ordinary textures with pixels of their own.
    for (const std::shared_ptr<Texture>& copy :
         {texture.Clone(), texture.Cropped(RectInt{8, 8, 16, 8}), texture.Scaled(8, 8),
          texture.Converted(TextureFormat::RGB24)})
    {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->IsRenderTarget());
        // Each copy has a full buffer of its own: 64 x 32 x 4 = 8192 bytes for the clone, 512 for
        // the crop, 256 for the scaled one and 6144 for the RGB24 one.
        EXPECT_EQ(copy->RawData().size(),
                  static_cast<std::size_t>(copy->Width()) * copy->Height() * copy->BytesPerPixel());
        // Alpha is 255 because the RGB24 copy can't store any other.
        copy->SetPixel32(0, 0, Color32{1, 2, 3, 255});
        EXPECT_EQ(copy->GetPixel32(0, 0), (Color32{1, 2, 3, 255}));
    }

    ASSERT_TRUE(target.Resize(128, 16));
    // The colour texture is asked for again after the resize rather than read through the earlier
    // reference.
    EXPECT_TRUE(target.ColorTexture()->RawData().empty()) << "a new size holds no pixels either";
    EXPECT_EQ(target.Width(), 128);
}

} // namespace

namespace
{

// Holds nothing: its presence alone makes a texture count as being on the device.
struct DeviceCopy final : engine::GpuResource
{
};

// A 4 x 4 picture with a clear left half and a gradient on the right, as its source makes it;
// `made` counts the calls.
std::shared_ptr<Texture> MadePicture(int& made)
{
    ++made;
    auto picture = std::make_shared<Texture>(4, 4);
    // The loop starts at x = 2, so the left half keeps the transparent pixels of a new texture.
    // Pixel (3, 2) becomes (30, 20, 7, 255), which tests below look for.
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            picture->SetPixel32(
                x, y, {static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y), 7, 255});
    picture->Apply();
    return picture;
}

// Adds a texture that is already on the device and has let its pixels go. `made` counts how often
// the source was called since then, which shows whether a call needed the pixels.
class DeviceOnlyPixelsTest : public TextureTest
{
protected:
    // The source's picture, told to release its pixels on upload and uploaded once.
    std::shared_ptr<Texture> Uploaded()
    {
        auto texture = MadePicture(made);
        // Making the texture itself counted as one call; from here on only calls by the texture
        // count. Tests that loop get a fresh count with every Uploaded.
        made = 0;
        texture->ReleasePixelsOnUpload([this] { return MadePicture(made); });
        EXPECT_TRUE(texture->HoldsPixels()) << "kept until the device holds a copy";
        // These two steps act out an upload: the device copy is set, then the waiting rectangle is
        // taken. After both, the pixels are gone.
        texture->SetGpu(std::make_unique<DeviceCopy>());
        texture->TakePendingUpload();
        return texture;
    }

    // The source lambda reaches this through `this`, so a texture must not ask its source after
    // the fixture has ended.
    int made = 0;
};

TEST_F(DeviceOnlyPixelsTest, ThePixelsGoWithTheUploadAndEveryReadGetsThemBackAsTheyWere)
{
    // A counter of its own, so that making the reference picture does not disturb `made`.
    int unused = 0;
    const std::vector<Color32> original = MadePicture(unused)->GetPixels32();
    using Read = std::function<void(const Texture&)>;
    // The reads take a const Texture, so bringing the pixels back has to work behind the const
    // interface.
    const std::vector<std::pair<const char*, Read>> reads{
        {"GetPixels32", [&](const Texture& t) { EXPECT_EQ(t.GetPixels32(), original); }},
        {"GetPixel32",
         [](const Texture& t) {
             EXPECT_EQ(t.GetPixel32(3, 2), (Color32{30, 20, 7, 255}));
         }},
        {"RawData", [](const Texture& t) { EXPECT_EQ(t.RawData().size(), std::size_t{64}); }},
        {"Clone", [&](const Texture& t) { EXPECT_EQ(t.Clone()->GetPixels32(), original); }},
        {"Cropped",
         [](const Texture& t) {
             EXPECT_EQ(t.Cropped({3, 1, 1, 1})->GetPixel32(0, 0), (Color32{30, 10, 7, 255}));
         }},
        {"Scaled", [](const Texture& t) { EXPECT_EQ(t.Scaled(2, 2)->GetPixel32(1, 0).a, 255); }},
    };
    for (const auto& [name, read] : reads)
    {
        SCOPED_TRACE(name);
        const auto texture = Uploaded();
        const std::uint64_t revision = texture->PixelRevision();
        EXPECT_FALSE(texture->HoldsPixels());
        // This first read calls the source, and the read under test then finds the pixels present,
        // so the count stays at 1. The read gets its turn on released pixels after the new device
        // copy below, when the count goes to 2.
        EXPECT_EQ(texture->RawData().size(), std::size_t{64}) << "read through, made once";
        EXPECT_EQ(made, 1);
        EXPECT_FALSE(texture->HasPendingUpload()) << "what came back is what the device holds";
        read(*texture);
        EXPECT_EQ(made, 1);
        // The pixels came back as they were, so the revision must not move; whoever compares
        // revisions would otherwise see a change where there is none.
        EXPECT_EQ(texture->PixelRevision(), revision);
        // A copy made anew (the old one was lost) reads them once more and lets them go again.
        texture->SetGpu(std::make_unique<DeviceCopy>());
        EXPECT_FALSE(texture->HoldsPixels());
        read(*texture);
        EXPECT_EQ(made, 2);
    }
}

// Whether a block is clear or opaque, for the whole picture or any part of it (a sprite of an
// atlas), is answered as the pixels would answer it, without bringing them back.
TEST_F(DeviceOnlyPixelsTest, DrawingsQuestionsAreAnsweredWithoutThePixels)
{
    const auto texture = Uploaded();
    int unused = 0;
    const std::shared_ptr<Texture> held = MadePicture(unused);
    // The blocks cover the whole picture, the clear half, parts of either half, single pixels'
    // width, and one across the border: {1, 0, 2, 1} has a clear and an opaque pixel and is
    // neither clear nor opaque.
    const std::vector<engine::RectInt> blocks{texture->Bounds(), {0, 0, 2, 4}, {1, 0, 2, 1},
                                              {2, 1, 2, 3},      {3, 3, 1, 1}, {1, 2, 1, 2}};
    for (const engine::RectInt& block : blocks)
    {
        SCOPED_TRACE(testing::Message()
                     << block.x << "," << block.y << " " << block.width << "x" << block.height);
        EXPECT_EQ(texture->IsClear(block), held->IsClear(block));
        EXPECT_EQ(texture->IsOpaque(block), held->IsOpaque(block));
    }
    // Fixed answers as well, since the comparison above would pass if both textures were wrong in
    // the same way.
    EXPECT_TRUE(texture->IsClear({0, 0, 2, 4})) << "the clear half";
    EXPECT_TRUE(texture->IsOpaque({2, 0, 2, 4})) << "the drawn half";
    EXPECT_FALSE(texture->HoldsPixels());
    // The source was not called even once, so the answers must have been kept when the pixels
    // went.
    EXPECT_EQ(made, 0);
}

TEST_F(DeviceOnlyPixelsTest, AWrittenTextureKeepsItsPixelsForGood)
{
    using Write = std::function<void(Texture&)>;
    // Apart from Fill, the writes touch only pixel (0, 0), so (3, 2) shows whether the rest of the
    // picture was brought back before the write.
    const std::vector<std::pair<const char*, Write>> writes{
        {"SetPixel32",
         [](Texture& t) {
             t.SetPixel32(0, 0, {1, 2, 3, 4});
         }},
        {"Fill",
         [](Texture& t) {
             t.Fill({0.0f, 0.0f, 1.0f, 1.0f});
         }},
        {"LoadRawData",
         [](Texture& t) {
             t.LoadRawData(std::vector<std::uint8_t>(64, 9), {0, 0, 1, 1});
         }},
        {"RawData and MarkDirty",
         [](Texture& t)
         {
             t.RawData()[0] = 1;
             t.MarkDirty({0, 0, 1, 1});
         }},
    };
    for (const auto& [name, write] : writes)
    {
        SCOPED_TRACE(name);
        const auto texture = Uploaded();
        write(*texture);
        // Fill covers (3, 2) too and leaves it blue; the others leave the source's (30, 20, 7,
        // 255).
        const Color32 expected =
            name == std::string("Fill") ? Color32{0, 0, 255, 255} : Color32{30, 20, 7, 255};
        EXPECT_EQ(texture->GetPixel32(3, 2), expected) << "written over the pixels as they were";
        texture->Apply();
        texture->SetGpu(std::make_unique<DeviceCopy>());
        // The same steps would release an unwritten texture's pixels. After a write the source no
        // longer gives this picture, so letting go would lose the change. The count of 1 is the
        // call made for the write itself, Fill included.
        EXPECT_TRUE(texture->HoldsPixels());
        EXPECT_EQ(made, 1);
    }
}

TEST_F(DeviceOnlyPixelsTest, ASourceOfAnotherSizeIsFittedAndOneThatFailsReadsAsTransparent)
{
    auto texture = std::make_shared<Texture>(2, 2);
    texture->Fill({1.0f, 0.0f, 0.0f, 1.0f});
    texture->Apply();
    texture->ReleasePixelsOnUpload(
        [] {
            return Texture::Solid(8, 8, {0.0f, 1.0f, 0.0f, 1.0f}, TextureFormat::RGB24);
        });
    texture->SetGpu(std::make_unique<DeviceCopy>());
    texture->TakePendingUpload();
    // The source's 8 x 8 RGB24 picture is brought to this texture's 2 x 2 and RGBA32. The red fill
    // is gone for good: once the pixels are released, the source alone says what they are.
    EXPECT_EQ(texture->GetPixels32(), std::vector<Color32>(4, Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture->Format(), TextureFormat::RGBA32);

    // Replaces the source of a texture whose pixels have just been read back. A null picture from
    // the source must read as transparent pixels of the right count, not crash.
    texture->ReleasePixelsOnUpload([] { return std::shared_ptr<Texture>(); });
    EXPECT_FALSE(texture->HoldsPixels()) << "on the device already: released at once";
    EXPECT_EQ(texture->GetPixels32(), std::vector<Color32>(4));
}

} // namespace

namespace
{

// A scaled copy holds exactly the bilinear samples at its pixel centres, in every format and
// wrap mode, growing or shrinking.
TEST_F(TextureTest, ScaledCopiesHoldTheBilinearSamplesAtTheirPixelCentres)
{
    // A fixed seed makes the noise the same in every run, and it carries on through the loops, so
    // each picture differs.
    std::uint32_t seed = 7;
    for (const TextureFormat format :
         {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24, TextureFormat::Alpha8})
        for (const engine::WrapMode wrap : {engine::WrapMode::Clamp, engine::WrapMode::Repeat})
        {
            Texture picture(13, 7, format);
            picture.wrapMode = wrap;
            // The unsigned product wraps at 32 bits, and the top byte is taken because the low
            // bits of such a generator repeat quickly. The first byte: 7 * 1103515245 + 12345
            // wraps to 3429651764, whose top byte is 204.
            for (std::uint8_t& byte : picture.RawData())
                byte = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
            picture.MarkDirty(picture.Bounds());
            // One size shrinks both ways, one grows both ways, and one keeps the width and shrinks
            // only the height.
            for (const auto& [w, h] : {std::pair{5, 3}, std::pair{29, 11}, std::pair{13, 2}})
            {
                SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " " + std::to_string(w) + "x" +
                             std::to_string(h));
                const auto scaled = picture.Scaled(w, h);
                ASSERT_EQ(scaled->Format(), format);
                // Pixel x has its centre at (x + 0.5) / w. For w = 5 and x = 0 that is 0.1, or
                // texel position 0.1 * 13 - 0.5 = 0.8, a blend of texels 0 and 1. The bytes must
                // match exactly, so Scaled has to round as Color32::From does.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(scaled->GetPixel32(x, y),
                                  Color32::From(picture.GetPixelBilinear((x + 0.5f) / w, (y + 0.5f) / h)))
                            << x << "," << y;
            }
        }
}

} // namespace
