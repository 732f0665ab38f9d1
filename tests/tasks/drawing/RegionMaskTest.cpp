/*
 * Checks how a picture becomes a region mask and how a canvas is judged painted. BuildColorMask
 * gives each pixel a one-byte region number and each region a palette colour; the file writer
 * stores the two as a .map and a .col file next to the picture. The painted check works on canvas
 * bytes instead, either directly or through a routine that waits for a worker, and leaves its
 * asynchronous answer in the helper's result. Line-art colours are passed to both sides, since
 * those pixels are neither regions nor paint.
 */
#include "tasks/drawing/ColorizeHelper.h"
#include "tasks/drawing/ColorizeMapHelper.h"

#include "storage/Storage.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Component.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Mask = ColorizeMapHelper;
constexpr engine::Color32 black{0, 0, 0, 255};

TEST(RegionMaskTest, RegionsFollowTheFirstColourAndLineArtIsExactInAllFourChannels)
{
    struct Case
    {
        const char* what;
        std::vector<engine::Color32> pixels;
        std::vector<engine::Color32> lineArt;
        // One region number per pixel, counted from 1 in the order in which colours first appear;
        // 0 means no region.
        std::vector<std::uint8_t> expected;
    };
    // Two comparisons are at work. Line art must match in alpha too, so {10, 10, 10, 128} is a
    // region beside line art of alpha 255, whereas regions ignore alpha, so {5, 5, 5, 100} and {5,
    // 5, 5, 255} share region 1. Pure black gets 0 at either alpha shown, even when no line-art
    // colours are given.
    const std::vector<Case> cases{
        {"opaque red is a region, black line art is not",
         {{255, 0, 0, 255}, black, {255, 0, 0, 255}},
         {black},
         {1, 0, 1}},
        {"pure black that is not line art gets no region", {{0, 0, 0, 128}, {9, 9, 9, 255}}, {black}, {0, 1}},
        {"a line-art colour with another alpha is a region",
         {{10, 10, 10, 255}, {10, 10, 10, 128}},
         {{10, 10, 10, 255}},
         {0, 1}},
        {"either of two line-art colours",
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}},
         {{1, 2, 3, 255}, {4, 5, 6, 255}},
         {0, 0, 1}},
        {"colours match on red, green and blue only", {{5, 5, 5, 100}, {5, 5, 5, 255}}, {black}, {1, 1}},
        {"without line-art colours everything is colourable", {black, {255, 255, 255, 255}}, {}, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mask::BuildColorMask(c.pixels, c.lineArt).mask, c.expected) << c.what;
}

TEST(RegionMaskTest, FortyNineColoursGetRegionsAndTheFiftiethIsOverTheLimit)
{
    std::vector<engine::Color32> pixels;
    // Red alone makes the fifty colours distinct. Alpha alternates between 201 and 200 so that the
    // palette check below can tell whether the first pixel's alpha was kept.
    for (int k = 1; k <= 50; ++k)
        pixels.push_back({static_cast<std::uint8_t>(k), 100, 100, static_cast<std::uint8_t>(200 + k % 2)});
    // Repeats the fourth colour after the limit has been passed, to show that running out of slots
    // does not stop the lookup of colours that already have one.
    pixels.push_back(pixels[3]);
    const Mask::ColorMask built = Mask::BuildColorMask(pixels, std::vector<engine::Color32>{black});
    EXPECT_TRUE(built.overLimit);
    EXPECT_EQ(built.mask[48], 49);
    EXPECT_EQ(built.mask[49], 0) << "the fiftieth colour has no slot";
    EXPECT_EQ(built.mask[50], 4) << "colours with a slot still get it";
    EXPECT_EQ(built.palette[1], pixels[0]) << "the slot keeps the first pixel, alpha included";
    // Slot 0 stands for no region and keeps the default colour, which is why 50 palette entries
    // hold only 49 regions.
    EXPECT_EQ(built.palette[0], (engine::Color32{}));
}

TEST(RegionMaskTest, PaletteFilesStoreAlphaFirstAndReadBack)
{
    Mask::Palette palette{};
    palette[1] = {10, 20, 30, 40};
    const std::vector<std::uint8_t> bytes = Mask::PaletteFileBytes(palette);
    // 50 entries of 4 bytes each. Entry 1 therefore starts at byte 4, and {10, 20, 30, 40} is
    // stored there as 40, 10, 20, 30.
    ASSERT_EQ(bytes.size(), 200u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 40, 10, 20, 30}));
    EXPECT_EQ(Mask::PaletteFromFileBytes(bytes)[1], palette[1]);
    EXPECT_EQ(Mask::MapPath("/lessons/pic.png"), "/lessons/pic.png.map");
    // PalettePath takes the path of the map, not of the picture, and replaces the last extension:
    // .png.map becomes .png.col.
    EXPECT_EQ(Mask::PalettePath("/lessons/pic.png.map"), "/lessons/pic.png.col");
}

// A picture of `colours` different colours, one pixel each, then the fourth colour again.
std::shared_ptr<engine::Texture> ManyColours(int colours)
{
    std::vector<engine::Color32> pixels;
    for (int k = 1; k <= colours; ++k)
        pixels.push_back({static_cast<std::uint8_t>(k), 100, 100, 255});
    // Needs at least four colours. The extra pixel must come out as region 4 whether or not the
    // limit was passed, and it makes the picture colours + 1 pixels wide.
    pixels.push_back(pixels[3]);
    auto texture = std::make_shared<engine::Texture>(static_cast<int>(pixels.size()), 1);
    texture->SetPixels32(pixels);
    return texture;
}

TEST(RegionMaskTest, TheFileWriterWritesBothFilesAndShowsTheOverLimitBoxOnlyOverTheLimit)
{
    // 49 is the last count that fits and 50 the first that does not, so the pair pins both sides
    // of the limit.
    for (const int colours : {49, 50})
    {
        SCOPED_TRACE(colours);
        engine::ScopedTempFolder folder;
        engine::FileSystem::SetDataFolder(folder / "data");
        ::test::ResetAppState();
        ::test::FrameDriver driver;
        // The count is static and not tied to this writer, so the test compares it with its value
        // before the call.
        const int shownBefore = MessageBox::ShownCount();
        ColorizeMapHelper writer;
        ASSERT_TRUE(writer.CreateColorMask({ManyColours(colours)}, {"/lessons/pic.png.map"},
                                           std::vector<engine::Color32>{black}));
        const auto map = Storage::ReadBytes("/lessons/pic.png.map");
        ASSERT_TRUE(map);
        // The map holds one byte per pixel and no header: 50 bytes for 49 colours, 51 bytes for
        // 50.
        EXPECT_EQ(map->size(), static_cast<std::size_t>(colours) + 1);
        EXPECT_EQ(map->back(), 4);
        EXPECT_EQ(Storage::ReadBytes("/lessons/pic.png.col").value_or(std::vector<std::uint8_t>{}).size(),
                  200u);
        // Going over the limit is reported to the user but is no failure: both files are written
        // and the result is true in either pass.
        EXPECT_TRUE(writer.result);
        if (colours == 50)
        {
            EXPECT_EQ(MessageBox::ShownCount(), shownBefore + 1);
            EXPECT_EQ(MessageBox::LastShown().hint,
                      "!!! The number of different colors exceeds the threshold of 50");
            EXPECT_EQ(MessageBox::LastShown().title, "TaskColorize");
        }
        else
            EXPECT_EQ(MessageBox::ShownCount(), shownBefore);
        // Stops using the temporary folder before its guard goes out of scope at the end of the
        // pass.
        engine::FileSystem::SetDataFolder({});
    }
}

// Builds canvas bytes in the painter's order, alpha first, from colours written as red, green,
// blue, alpha.
std::vector<std::uint8_t> Canvas(std::vector<engine::Color32> argbPixels)
{
    std::vector<std::uint8_t> bytes;
    for (const engine::Color32& c : argbPixels)
        bytes.insert(bytes.end(), {c.a, c.r, c.g, c.b});
    return bytes;
}

TEST(RegionMaskTest, ThePaintedCheckCountsOnlyColourablePixelsThatAreNotWhite)
{
    struct Case
    {
        const char* what;
        std::vector<engine::Color32> pixels;
        bool newMaskMode;
        std::vector<engine::Color32> lineArt;
        bool painted;
    };
    const engine::Color32 white{255, 255, 255, 255}, almostWhite{254, 255, 254, 255}, red{255, 0, 0, 255};
    // White means red, green and blue of at least 254, whatever the alpha: {254, 255, 254} is
    // unpainted, while a single channel at 253 is paint. In new mask mode a pixel is skipped as
    // line art only if all four channels match a listed colour. In alpha-key mode no list is given
    // and alpha decides: black at 255 or 254 is skipped, but red at 253 counts.
    const std::vector<Case> cases{
        {"fresh canvas", {white, black}, true, {black}, false},
        {"one painted pixel", {white, red, black}, true, {black}, true},
        {"254 still counts as white", {almostWhite}, true, {black}, false},
        {"line art with another alpha is colourable", {{0, 0, 0, 128}}, true, {black}, true},
        {"no line-art colours: every pixel counts", {black}, true, {}, true},
        {"alpha-key mode: opaque dark pixels are line art", {black, {0, 0, 0, 254}}, false, {}, false},
        {"alpha-key mode: a painted region pixel", {{255, 0, 0, 253}}, false, {}, true},
        {"green alone below 254 counts", {{255, 253, 255, 255}}, true, {black}, true},
        {"blue alone below 254 counts", {{255, 255, 253, 255}}, true, {black}, true},
        {"line art with another red is colourable", {{1, 0, 0, 255}}, true, {black}, true},
        {"line art with another green is colourable", {{0, 1, 0, 255}}, true, {black}, true},
        {"line art with another blue is colourable", {{0, 0, 1, 255}}, true, {black}, true},
        {"any of several line-art colours is skipped",
         {white, {0, 0, 255, 255}, black},
         true,
         {black, {0, 0, 255, 255}},
         false},
        {"new mask mode: alpha does not make white paint", {{255, 255, 255, 0}}, true, {black}, false},
        {"alpha-key mode: the painted pixel after the line art",
         {black, white, {0, 255, 255, 0}},
         false,
         {},
         true},
        {"alpha-key mode: white paint does not count", {{255, 255, 254, 100}}, false, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorizeHelper::CheckPainted(Canvas(c.pixels), c.lineArt, c.newMaskMode), c.painted)
            << c.what;
}

// Runs one asynchronous check on a routine, as the painter does after a stroke.
class CheckRunner final : public engine::Component
{
public:
    // Canvas and line art are taken by value so that they live in the coroutine's own frame;
    // references to the caller's temporaries would dangle once the routine is suspended.
    engine::Routine Check(std::vector<std::uint8_t> canvas, std::vector<engine::Color32> lineArt,
                          bool newMaskMode)
    {
        // The canvas goes over as a shared pointer to constant bytes, so it can stay alive for as
        // long as anyone still holds it.
        co_await helper.CheckPaintedAsync(
            std::make_shared<const std::vector<std::uint8_t>>(std::move(canvas)), std::move(lineArt),
            newMaskMode);
        // Reached only when the awaited check has finished, so from then on the helper's result
        // can be read.
        ended = true;
    }

    ColorizeHelper helper;
    bool ended = false;
};

TEST(RegionMaskTest, TheAsynchronousCheckEndsWithTheAnswerOfItsWorker)
{
    const engine::Color32 white{255, 255, 255, 255}, red{255, 0, 0, 255};
    for (const bool painted : {true, false})
    {
        ::test::FrameDriver driver;
        auto& runner = driver.world.CreateObject("painter").AddComponent<CheckRunner>();
        // Starts from the opposite answer; otherwise a check that never stored anything could
        // pass.
        runner.helper.result = !painted;
        runner.StartRoutine(runner.Check(Canvas({white, black, painted ? red : white}), {black}, true));
        // The answer comes from a worker, so the number of frames it takes is not fixed. Frames
        // are stepped until the routine reports its end, and the assertion stops the test before
        // an unfinished result is read.
        ASSERT_TRUE(driver.StepUntil([&] { return runner.ended; }, 1.0 / 60.0, std::chrono::microseconds(200),
                                     std::chrono::seconds(10)));
        EXPECT_EQ(runner.helper.result, painted) << "painted " << painted;
    }
}

} // namespace
} // namespace pelluvia::test
