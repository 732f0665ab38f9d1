/*
 * Checks the pixel operations of PainterCanvas on tiny pictures written as text. Sketch turns the
 * text into a pixel buffer and an optional region mask, Canvas wraps both in a PainterCanvas, and
 * after the drawing calls Rows turns the same buffer back into text for comparison. The tests set
 * brush, colour and start state straight on the canvas, so whatever an operation reads, such as
 * clickAlfa or pixelNum, must be set before the call. Text counts rows from the top and the canvas
 * from the bottom, so coordinates are flipped with h - 1 - row.
 */
#include "tasks/drawing/PainterCanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A small canvas drawn as text, top row first: each letter is a pixel whose colour comes from
// `colours`, and a digit in the mask rows gives its region. Results are compared as text again,
// so a failure shows the whole picture.
struct Sketch
{
    // Alpha carries meaning besides opacity: the alpha-key operations sort pixels by it. '.' and
    // 'o' are the same white and differ only there, with 200 against 100.
    std::map<char, engine::Color32> colours{{'.', {255, 255, 255, 200}}, // white, colourable
                                            {'#', {0, 0, 0, 255}},       // line art
                                            {'r', {255, 0, 0, 255}},     {'g', {0, 255, 0, 255}},
                                            {'b', {0, 0, 255, 255}},     {'y', {255, 255, 0, 255}},
                                            {'o', {255, 255, 255, 100}}};
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> mask;

    // There must be at least one row, and no row may be shorter than the first, which sets the
    // width. Mask rows, if given, must cover the same size and hold single digits.
    Sketch(const std::vector<std::string>& rows, const std::vector<std::string>& maskRows = {})
        : w(static_cast<int>(rows.front().size())), h(static_cast<int>(rows.size()))
    {
        pixels.resize(static_cast<std::size_t>(w) * h * 4);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
            {
                // A letter missing from the table throws here, so a typing mistake in a picture
                // cannot pass as a colour.
                const engine::Color32 c =
                    colours.at(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]);
                // The bottom text row is stored first, four bytes a pixel in the order alpha, red,
                // green, blue. In a 5 x 4 sketch, column 0 of text row 0 is pixel 15, at byte 60.
                std::uint8_t* p = pixels.data() + 4 * (x + w * (h - 1 - row));
                p[0] = c.a;
                p[1] = c.r;
                p[2] = c.g;
                p[3] = c.b;
            }
        // Leaves the mask empty, which Canvas passes on as a null pointer.
        if (maskRows.empty()) return;
        mask.resize(static_cast<std::size_t>(w) * h);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                mask[static_cast<std::size_t>(x + w * (h - 1 - row))] = static_cast<std::uint8_t>(
                    maskRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] - '0');
    }

    // The canvas as text; a colour not in the table shows as '?'.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows(static_cast<std::size_t>(h),
                                      std::string(static_cast<std::size_t>(w), '?'));
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
            {
                const std::uint8_t* p = pixels.data() + 4 * (x + w * (h - 1 - row));
                // Alpha is left out of the match, so a pixel drawn as 'o' comes back as '.', the
                // earlier of the two in the map's order. Tests that care about alpha ask Alpha
                // instead.
                for (const auto& [letter, c] : colours)
                    if (p[1] == c.r && p[2] == c.g && p[3] == c.b)
                    {
                        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] = letter;
                        break;
                    }
            }
        return rows;
    }

    // Alpha of the pixel at column x of text row `row`.
    std::uint8_t Alpha(int x, int row) const
    {
        return pixels[4 * static_cast<std::size_t>(x + w * (h - 1 - row))];
    }

    // The canvas works on this sketch's own buffers, which is how Rows can see what was painted.
    // The sketch must therefore outlive the canvas, and its vectors must not be resized meanwhile.
    PainterCanvas Canvas()
    {
        PainterCanvas canvas;
        canvas.pixels = pixels;
        canvas.texWidth = w;
        canvas.texHeight = h;
        canvas.colorBytes = mask.empty() ? nullptr : &mask;
        return canvas;
    }
};

constexpr engine::Color32 canvasRed{255, 0, 0, 255};
constexpr engine::Color32 green{0, 255, 0, 255};

// Pixel number of column x in text row `row` of a sketch h rows high.
int At(const Sketch& s, int x, int row)
{
    return x + s.w * (s.h - 1 - row);
}

TEST(PainterCanvasTest, RegionFillsPaintEveryPixelOfTheRegionAndNothingFromRegionZero)
{
    struct Case
    {
        const char* what;
        int region;
        bool wizard;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> picture{"..#..", "..#..", "#####", "..#.."};
    const std::vector<std::string> regions{"11022", "11022", "00000", "33044"};
    const std::vector<Case> cases{
        {"region 1 in the paint colour", 1, false, {"rr#..", "rr#..", "#####", "..#.."}},
        {"region 2, not connected to region 4 of the same look",
         2,
         false,
         {"..#rr", "..#rr", "#####", "..#.."}},
        {"the wand paints the region's own colour", 3, true, {"..#..", "..#..", "#####", "gg#.."}},
        {"region 0 (line art) stays as it is", 0, false, picture},
    };
    for (const Case& c : cases)
    {
        Sketch s(picture, regions);
        PainterCanvas canvas = s.Canvas();
        // One entry for each region number from 0 to 4. Only region 3 gets a colour, so the wand
        // case must show green although red is passed in.
        canvas.palette.assign(5, {});
        canvas.palette[3] = green;
        canvas.FillByA(c.region, canvasRed, c.wizard);
        EXPECT_EQ(s.Rows(), c.expected) << c.what;
        if (c.region == 1)
        {
            EXPECT_EQ(s.Alpha(0, 0), 255) << "a region fill makes its pixels opaque";
        }
    }
}

TEST(PainterCanvasTest, AlphaKeyFillsKeepEachPixelsAlpha)
{
    Sketch s({"..b", "b.#"});
    // Alpha 200 is the key of the white pixels; blue has 255 (line art in this mode).
    PainterCanvas canvas = s.Canvas();
    // Only the alpha of the first argument serves as the key; its black is not looked for in the
    // picture.
    canvas.FillByAlfa({0, 0, 0, 200}, canvasRed, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"rrb", "br#"}));
    EXPECT_EQ(s.Alpha(0, 0), 200);
}

TEST(PainterCanvasTest, RegionDiscsFollowTheContourRule)
{
    struct Case
    {
        const char* what;
        int startPixel; // (column, row) packed as column + 10 * row
        // Packed like startPixel: 21 is column 1 of text row 2, and 32 is column 2 of row 3, which
        // lies in region 2.
        int centre;
        bool countur;
        bool magic;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> picture{".....", ".....", "..#..", ".....", "....."};
    const std::vector<std::string> regions{"11222", "11222", "11022", "11222", "11222"};
    const std::vector<Case> cases{
        {"contour: only the start region", 0, 21, true, false, {".....", "rr...", "rr#..", "rr...", "....."}},
        {"contour with the centre outside the start region paints nothing", 0, 32, true, false, picture},
        {"free brush: every region it covers, never line art",
         0,
         22,
         false,
         false,
         {".....", ".rrr.", ".r#r.", ".rrr.", "....."}},
        {"the wand gives each region its colour",
         0,
         22,
         false,
         true,
         {".....", ".rgg.", ".r#g.", ".rgg.", "....."}},
    };
    for (const Case& c : cases)
    {
        Sketch s(picture, regions);
        PainterCanvas canvas = s.Canvas();
        canvas.palette = {{}, canvasRed, green};
        canvas.paintColor = canvasRed;
        canvas.paintColorMagic = c.magic;
        // Size 2 reaches one pixel to every side, diagonals included, so a disc covers a 3 x 3
        // block.
        canvas.brushSize = 2;
        canvas.countur = c.countur;
        canvas.pixelNum = At(s, c.startPixel % 10, c.startPixel / 10);
        canvas.DrawCircleNew(c.centre % 10, s.h - 1 - c.centre / 10);
        EXPECT_EQ(s.Rows(), c.expected) << c.what;
    }
}

// At canvas (0, 0), the bottom left, only the 2 x 2 part of the block that lies inside is painted.
// Column -1 must not wrap round to the end of a neighbouring row. Size 0 then leaves the picture
// as the first disc made it.
TEST(PainterCanvasTest, DiscsAtTheEdgePaintOnlyInsideAndSmallRadiiPaintNothing)
{
    Sketch s({"....", "....", "....", "...."});
    PainterCanvas canvas = s.Canvas();
    canvas.paintColor = canvasRed;
    canvas.brushSize = 2;
    canvas.clickAlfa = 200;
    canvas.DrawCircleMy(0, 0);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"....", "....", "rr..", "rr.."}));
    canvas.brushSize = 0;
    canvas.DrawCircleMy(3, 3);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"....", "....", "rr..", "rr.."}));
}

TEST(PainterCanvasTest, AlphaKeyDiscsNeverPaintLineArtAndKeepToTheStartAlphaInContour)
{
    // 'o' is white with another alpha key than '.'.
    Sketch s({"o..", ".#.", "..o"});
    PainterCanvas canvas = s.Canvas();
    canvas.paintColor = canvasRed;
    canvas.brushSize = 2;
    // In contour mode only pixels of alpha 200 are painted, so the two 'o' corners stay white and
    // read as '.'. The free brush then takes them too, while the centre, with alpha 255, is left
    // alone both times.
    canvas.clickAlfa = 200;
    canvas.countur = true;
    canvas.DrawCircleMy(1, 1);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{".rr", "r#r", "rr."}));
    canvas.countur = false;
    canvas.DrawCircleMy(1, 1);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"rrr", "r#r", "rrr"}));
}

TEST(PainterCanvasTest, ConnectingLinesFollowTheBrushAndStopAtRegions)
{
    const std::vector<std::string> picture{"........", "........", "........", "........"};
    const std::vector<std::string> regions{"11111122", "11111122", "11111122", "11111122"};
    Sketch line(picture, regions);
    PainterCanvas canvas = line.Canvas();
    canvas.paintColor = canvasRed;
    canvas.brushSize = 1;
    canvas.countur = true;
    canvas.pixelNum = At(line, 0, 1);
    // Canvas y = 2 is text row 1 here. The line is 7 long, well over 1.2 times the brush size of
    // 1, so it is drawn.
    canvas.DrawThickLine(0, 2, 7, 2, 1.0f);
    const std::vector<std::string> rows = line.Rows();
    EXPECT_EQ(rows[1].substr(0, 6), "rrrrrr") << rows[1];
    EXPECT_EQ(rows[1].substr(6), "..") << "the line stops at the start region's border";
    // Lines no longer than 1.2 brush sizes are left to the discs.
    Sketch shortLine(picture, regions);
    PainterCanvas near = shortLine.Canvas();
    near.brushSize = 4;
    near.pixelNum = At(shortLine, 0, 1);
    // Length 4 is below 1.2 x 4 = 4.8, so nothing is painted.
    near.DrawThickLine(0, 2, 4, 2, 4.0f);
    EXPECT_EQ(shortLine.Rows(), picture);
}

TEST(PainterCanvasTest, FloodFillsPaintTheConnectedAreaOfTheirVariant)
{
    struct Case
    {
        const char* what;
        bool threshold;
        std::uint8_t tolerance;
        bool canDrawOnBlack;
        // Packed as column + 10 * row: 0 is the top left pixel and 22 lies on the black row.
        int seed;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> picture{"..#..", "..#..", "#####", "....."};
    const std::vector<Case> cases{
        {"same alpha, 4-connected", false, 0, true, 0, {"rr#..", "rr#..", "#####", "....."}},
        {"tolerance 0 takes only equal neighbours", true, 0, true, 0, {"rr#..", "rr#..", "#####", "....."}},
        {"tolerance 255 takes every neighbour", true, 255, true, 0, {"rrrrr", "rrrrr", "rrrrr", "rrrrr"}},
        {"no fill from black when black is off limits", true, 10, false, 22, picture},
    };
    for (const Case& c : cases)
    {
        Sketch s(picture);
        PainterCanvas canvas = s.Canvas();
        canvas.paintColor = canvasRed;
        canvas.useThreshold = c.threshold;
        canvas.paintThreshold = c.tolerance;
        canvas.canDrawOnBlack = c.canDrawOnBlack;
        const int x = c.seed % 10, row = c.seed / 10;
        // FloodFill is called directly, so the seed's alpha has to be supplied by hand for the
        // same-alpha variant.
        canvas.clickAlfa = s.Alpha(x, row);
        canvas.FloodFill(x, s.h - 1 - row);
        EXPECT_EQ(s.Rows(), c.expected) << c.what;
    }
}

TEST(PainterCanvasTest, LockAreasConfineTheDiscToTheAreaWhereTheStrokeBegan)
{
    Sketch s({".....", ".....", "#####", "....."});
    PainterCanvas canvas = s.Canvas();
    canvas.paintColor = canvasRed;
    canvas.useLockArea = true;
    canvas.clickAlfa = 200;
    canvas.brushSize = 3;
    // Locks the area around the top left pixel, the two rows above the line art, and must come
    // before the disc. The disc is then centred on the line itself: it reaches the far corners,
    // about 2.8 away, and also the bottom row, which stays white because it is outside the locked
    // area.
    canvas.CreateAreaLockMask(0, 3);
    canvas.DrawCircle(2, 1);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"rrrrr", "rrrrr", "#####", "....."}));
}

TEST(PainterCanvasTest, PatternsTileTheCanvasInCanvasCoordinates)
{
    Sketch s({"....", "....", "....", "...."});
    PainterCanvas canvas = s.Canvas();
    // A 2 x 2 pattern, column by column: (0,0) canvasRed, (0,1) green, (1,0) green, (1,1) canvasRed.
    const auto argb = [](engine::Color32 c) { return std::vector<std::uint8_t>{c.a, c.r, c.g, c.b}; };
    for (const engine::Color32& c : {canvasRed, green, green, canvasRed})
        for (std::uint8_t b : argb(c))
            canvas.patternBrushBytes.push_back(b);
    canvas.customPatternWidth = canvas.customPatternHeight = 2;
    // Large enough to cover the whole canvas, so every pixel shows its tile. Pixel (x, y) takes
    // pattern cell (x % 2, y % 2), which puts red at the bottom left.
    canvas.brushSize = 8;
    canvas.DrawPatternCircle(1, 1);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"grgr", "rgrg", "grgr", "rgrg"}));
}

TEST(PainterCanvasTest, CustomBrushesNearTheEdgeAreShiftedInside)
{
    Sketch s({"....", "....", "....", "...."});
    PainterCanvas canvas = s.Canvas();
    canvas.customBrushWidth = canvas.customBrushHeight = 2;
    // Three opaque red pixels and a last one with alpha 0. That one is brush cell (1, 1) and falls
    // on column 1 of text row 1, which stays white.
    canvas.customBrushBytes = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0};
    canvas.DrawCustomBrush(0, 0);
    // Left edge kept at 0, bottom row lifted to 1; the brush's clear pixel stays out.
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"....", "r...", "rr..", "...."}));
}

TEST(PainterCanvasTest, ChangedRectangleCoversWhatTheOperationsTouched)
{
    Sketch s(std::vector<std::string>(8, "........"));
    PainterCanvas canvas = s.Canvas();
    canvas.brushSize = 1;
    canvas.clickAlfa = 200;
    canvas.DrawCircleMy(2, 3);
    // The rectangle runs from centre minus brush size up to, but not including, centre plus brush
    // size: x from 1 to 3 and y from 2 to 4, hence 2 x 2. Taking it also resets it, so the second
    // call finds nothing.
    EXPECT_EQ(canvas.TakeChanged(), (engine::RectInt{1, 2, 2, 2}));
    EXPECT_TRUE(canvas.TakeChanged().Empty());
}

} // namespace
} // namespace pelluvia::test
