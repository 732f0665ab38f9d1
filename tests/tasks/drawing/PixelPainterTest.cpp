#include "app/DeviceInfo.h"
#include "settings/Features.h"
#include "tasks/drawing/mobilePainter.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test::pixel_painter
{
namespace
{

constexpr engine::Color32 white{255, 255, 255, 255};
constexpr engine::Color32 black{0, 0, 0, 255};
constexpr engine::Color32 green{0, 255, 0, 255};
constexpr engine::Color32 blue{0, 0, 255, 255};
constexpr engine::Color32 red{255, 0, 0, 255};

// The painter on a picture of one row (or one column, bottom up): `row` gives the pixels, `mask` their
// regions (empty: alpha-key mode). Region 1's palette colour is green, region 2's blue; in alpha-key mode the
// same two colours stand at alpha 1 and 2.
class PixelPainterTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }

    void Open(const std::vector<engine::Color32>& row, const std::vector<std::uint8_t>& maskRow,
              bool column = false)
    {
        width = column ? 1 : static_cast<int>(row.size());
        pixels.clear();
        for (const engine::Color32& c : row)
            pixels.insert(pixels.end(), {c.a, c.r, c.g, c.b});
        mask = maskRow;
        const bool maskMode = !mask.empty();
        palette.assign(maskMode ? 50 : 256, {});
        palette[1] = green;
        palette[2] = blue;
        auto texture = std::make_shared<engine::Texture>(width, static_cast<int>(row.size()) / width,
                                                         engine::TextureFormat::ARGB32);
        texture->LoadRawData(pixels);
        texture->Apply();
        painter = &driver.world.CreateObject("painter").AddComponent<mobilePainter>();
        painter->InitializePixels(
            "goPic_0", texture, pixels, maskMode ? &mask : nullptr,
            maskMode ? std::vector<engine::Color32>{black} : std::vector<engine::Color32>{}, palette, 0);
        ASSERT_TRUE(painter->IsInitialized());
        painter->canvas.paintColor = red;
    }

    // Texture coordinate of the middle of pixel x.
    engine::Vec2 At(int x) const
    {
        const float along = (static_cast<float>(x) + 0.5f) / static_cast<float>(pixels.size() / 4);
        return width == 1 ? engine::Vec2{0.5f, along} : engine::Vec2{along, 0.5f};
    }

    engine::Color32 Pixel(int x) const
    {
        const std::uint8_t* p = pixels.data() + 4 * x;
        return {p[1], p[2], p[3], p[0]};
    }

    void Tap(int x)
    {
        painter->DrawBegan(At(x));
        painter->DrawEnd();
        painter->UploadIfNeeded();
    }

    ::test::FrameDriver driver;
    int width = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> mask;
    std::vector<engine::Color32> palette;
    mobilePainter* painter = nullptr;
};

// Each tool tapped on a region pixel and on line art, in both kinds of picture.
TEST_F(PixelPainterTest, ATapFillsTheRegionByItsToolAndDoesNothingOnLineArt)
{
    using Mode = mobilePainter::DrawMode;
    const engine::Color32 key1{255, 255, 255, 1};
    struct Case
    {
        const char* what;
        bool maskMode;
        Mode mode;
        bool magic;
        int tapped;
        engine::Color32 expected;
        // The first pixel of the picture (region 1 in mask mode).
        engine::Color32 first = white;
    };
    const engine::Color32 clear{255, 255, 255, 0};
    const std::vector<Case> cases{
        {"wand: the region's own colour", true, Mode::Wizard, false, 0, green},
        {"bucket: the paint", true, Mode::Fill, false, 0, red},
        {"bucket with the magic colour: the region's own colour", true, Mode::Fill, true, 0, green},
        {"eraser: white", true, Mode::Erase, false, 0, white},
        {"wand on line art: nothing", true, Mode::Wizard, false, 1, black},
        {"bucket on line art: nothing", true, Mode::Fill, false, 1, black},
        {"bucket on a clear pixel of a region: nothing", true, Mode::Fill, false, 0, clear, clear},
        {"eraser on a clear pixel of a region: nothing", true, Mode::Erase, false, 0, clear, clear},
        {"alpha key, wand: the key's colour", false, Mode::Wizard, false, 0, {0, 255, 0, 1}},
        {"alpha key, bucket ignores the magic colour", false, Mode::Fill, true, 0, {255, 0, 0, 1}},
        {"alpha key, bucket on line art: nothing", false, Mode::Fill, false, 1, black},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.maskMode)
            Open({c.first, black, white}, {1, 0, 2});
        else
            Open({key1, black, {255, 255, 255, 2}}, {});
        painter->drawMode = c.mode;
        painter->canvas.paintColorMagic = c.magic;
        if (c.mode == Mode::Erase && c.first == white) painter->canvas.FillByA(1, red, false);
        Tap(c.tapped);
        EXPECT_EQ(Pixel(c.tapped), c.expected);
        const engine::Color32 other = c.maskMode ? white : engine::Color32{255, 255, 255, 2};
        EXPECT_EQ(Pixel(2), other) << "the other region stays";
    }
}

// A brush stroke that begins on the line art never paints, even where it moves into a region and
// the magic colour lets the brush cross region borders; one that begins in a region paints.
TEST_F(PixelPainterTest, AStrokeStartingOnLineArtPaintsNothing)
{
    for (const int start : {1, 0})
    {
        SCOPED_TRACE(start);
        Open({white, black, white, white, white, white}, {1, 0, 1, 1, 1, 1});
        painter->drawMode = mobilePainter::DrawMode::Paint;
        painter->canvas.paintColorMagic = true;
        painter->startBrushSize = 1;
        painter->DrawBegan(At(start));
        for (int x = 2; x < 6; ++x)
            painter->DrawContinue(At(x));
        painter->DrawEnd();
        EXPECT_EQ(Pixel(4), start == 1 ? white : green);
    }
}

// The flood fill taken twice at the same point, with no movement between, fills once: the
// second tap on a filled area must not fill it again with a changed paint.
TEST_F(PixelPainterTest, AFloodFillAtTheSamePointTwiceFillsOnce)
{
    Open({white, white, black, white}, {1, 1, 0, 2});
    painter->drawMode = mobilePainter::DrawMode::FloodFill;
    Tap(0);
    EXPECT_EQ(Pixel(1), red);
    painter->canvas.paintColor = blue;
    Tap(0);
    EXPECT_EQ(Pixel(1), red) << "the same point again";
    Tap(1);
    EXPECT_EQ(Pixel(0), blue) << "another point fills";
}

// A tap at the very edge of the picture (u or v of exactly 1) stays on the picture.
TEST_F(PixelPainterTest, ATapOnTheFarEdgeFillsTheEdgePixelsRegion)
{
    Open({white, black, white}, {1, 0, 2});
    painter->drawMode = mobilePainter::DrawMode::Fill;
    painter->DrawBegan({1.0f, 1.0f});
    painter->DrawEnd();
    EXPECT_EQ(Pixel(2), red);
    EXPECT_EQ(Pixel(0), white);
}

// The undo depth follows the device's memory: eight fills, then undos until nothing changes,
// leave the fills the depth could not take back. Each fill changes one row of a column, so the
// snapshots stay far within the undo memory.
TEST_F(PixelPainterTest, TheUndoDepthFollowsTheDevicesMemory)
{
    struct Case
    {
        int ramMB;
        int gpuMB;
        int depth;
    };
    for (const Case& c : {Case{2000, 512, 7}, Case{1999, 4096, 3}, Case{1500, 1024, 3}, Case{1500, 347, 1},
                          Case{900, 4096, 1}})
    {
        SCOPED_TRACE(std::to_string(c.ramMB) + " / " + std::to_string(c.gpuMB));
        ::test::ResetAppState();
        ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["enableColoringUndo"]}})"));
        DeviceInfo::systemMemoryMB = c.ramMB;
        DeviceInfo::graphicsMemoryMB = c.gpuMB;
        Open(std::vector<engine::Color32>(9, white), {1, 2, 3, 4, 5, 6, 7, 8, 9}, true);
        painter->drawMode = mobilePainter::DrawMode::Fill;
        for (int x = 0; x < 8; ++x)
            Tap(x);
        for (int k = 0; k < 9; ++k)
            painter->DoUndo();
        const int kept = 8 - c.depth;
        EXPECT_EQ(Pixel(kept - 1), red) << "the last fill beyond the depth stays";
        EXPECT_EQ(Pixel(kept), white) << "the first fill within the depth is undone";
    }
}

std::shared_ptr<engine::Texture> Picture(int w, int h, const std::vector<engine::Color32>& bottomUp)
{
    auto texture = std::make_shared<engine::Texture>(w, h);
    texture->SetPixels32(bottomUp);
    return texture;
}

// The pattern is kept column by column, the brush and the mask image row by row, all alpha first;
// the pattern then tiles the canvas in canvas coordinates.
TEST_F(PixelPainterTest, PatternBrushAndMaskImageAreReadIntoCanvasBytes)
{
    Open(std::vector<engine::Color32>(4, white), {});
    const engine::Color32 a{10, 20, 30, 255}, b{40, 50, 60, 255}, c{70, 80, 90, 255}, d{1, 2, 3, 255};
    painter->customPatterns = {Picture(2, 2, {a, b, c, d})};
    painter->ReadCurrentCustomPattern();
    EXPECT_EQ(painter->canvas.patternBrushBytes,
              (std::vector<std::uint8_t>{255, 10, 20, 30, 255, 70, 80, 90, 255, 40, 50, 60, 255, 1, 2, 3}));
    painter->customBrushes = {Picture(2, 1, {a, b})};
    painter->ReadCurrentCustomBrush();
    EXPECT_EQ(painter->canvas.customBrushBytes,
              (std::vector<std::uint8_t>{255, 10, 20, 30, 255, 40, 50, 60}));
    EXPECT_EQ(painter->canvas.customBrushWidth, 2);
    EXPECT_EQ(painter->canvas.customBrushHeight, 1);
    painter->maskTex = Picture(4, 1, {a, b, c, {0, 0, 0, 0}});
    painter->ReadMaskImage();
    ASSERT_EQ(painter->canvas.maskPixels.size(), 16u);
    EXPECT_EQ(painter->canvas.maskPixels[5], 40);
    EXPECT_EQ(painter->canvas.maskPixels[12], 0);

    painter->canvas.brushSize = 1;
    for (int x = 0; x < 4; ++x)
        painter->canvas.DrawPatternCircle(x, 0);
    EXPECT_EQ(Pixel(0), a);
    EXPECT_EQ(Pixel(1), b);
    EXPECT_EQ(Pixel(2), a) << "the pattern repeats every two pixels";
    EXPECT_EQ(Pixel(3), b);
}

TEST_F(PixelPainterTest, AMissingPatternIsLoggedAndKeepsThePreviousOne)
{
    Open(std::vector<engine::Color32>(4, white), {});
    painter->customPatterns = {Picture(1, 1, {green})};
    painter->ReadCurrentCustomPattern();
    engine::LogCapture log;
    painter->selectedPattern = 1;
    painter->ReadCurrentCustomPattern();
    EXPECT_TRUE(log.Mentions("Problem: No custom patterns assigned on painter"));
    EXPECT_EQ(painter->canvas.patternBrushBytes, (std::vector<std::uint8_t>{255, 0, 255, 0}));
}

} // namespace
} // namespace pelluvia::test::pixel_painter
