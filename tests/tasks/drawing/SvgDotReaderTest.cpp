/*
 * Feeds SVG text to SvgDotReader and checks the dot paths, the refusals with their messages, and
 * the rendered texture. The input mostly comes from Svg, which puts a body inside a group with an
 * id, because the reader takes its dots from the children of the first element that has one; cases
 * that need another root, or no id, spell out the whole document. Read returns an optional picture
 * and reports a refusal through the error string passed to it, while RenderPicture answers a
 * refusal with a null texture. Larger tests run over tables whose descriptions are printed when a
 * case fails.
 */
#include "tasks/drawing/SvgDotReader.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The group's id is the first in the document, so the shapes in the body are the children that get
// read. The box text goes into the root tag as it stands and may hold several attributes: the
// rendering test passes width and height along with the viewBox.
std::string Svg(const std::string& body, const std::string& box = R"(viewBox="0 0 100 80")")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + box + "><g id=\"figure\">" + body + "</g></svg>";
}

TEST(SvgDotReaderTest, StrokedChildrenBecomeDotPaths)
{
    struct Case
    {
        const char* what;
        std::string body;
        // Runs in parallel with closed: one entry for each expected path, in document order. Two
        // empty lists mean that the picture is read but holds no paths, which is not a refusal.
        std::vector<std::size_t> dots;
        std::vector<bool> closed;
    };
    // Dots stand for the anchors, and a curve adds its end point alone, not its control points. In
    // the relative case the pen goes (10,10), (30,10), (30,30), then the c ends at (40,40) and the
    // q at (50,40): five dots. In the closing case the last L returns to (0,0), where the path
    // began, so four anchors leave three dots.
    const std::vector<Case> cases{
        {"a closed path of four anchors gives four dots",
         R"(<path stroke="#000" d="M10 10 L90 10 L90 70 L10 70 Z"/>)",
         {4},
         {true}},
        {"an open path of four anchors gives four dots",
         R"(<path stroke="#000" d="M0 0 L10 0 L10 10 L0 10"/>)",
         {4},
         {false}},
        {"relative commands, H, V, curves",
         R"(<path stroke="red" d="m 10,10 h 20 v 20 c 0,5 5,5 10,10 q 5 5 10 0"/>)",
         {5},
         {false}},
        {"a closing point equal to the start is dropped",
         R"(<path stroke="#000" d="M0 0 L5 0 L5 5 L0 0 Z"/>)",
         {3},
         {true}},
        {"only the first contour counts",
         R"(<path stroke="#000" d="M0 0 L5 0 M20 20 L30 30 L40 40"/>)",
         {2},
         {false}},
        {"unstroked shapes are skipped",
         R"(<path fill="#f00" d="M0 0 L5 5"/><polygon stroke="#00f" points="0,0 5,0 5,5"/>)",
         {3},
         {true}},
        {"a stroke in the style or on the group",
         R"(<g stroke="#123456"><polyline points="0 0 1 1 2 2"/></g>)"
         R"(<line style="fill:none;stroke:#fff" x1="0" y1="0" x2="9" y2="9"/>)",
         {3, 2},
         {false, false}},
        {"smooth curves",
         R"(<path stroke="#000" d="M0 0 Q 5 5 10 0 T 20 0 S 25 5 30 0 s 5 5 10 0 t 10 0"/>)",
         {6},
         {false}},
        {"no stroked path at all", R"(<rect x="0" y="0" width="5" height="5" fill="#ccc"/>)", {}, {}},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const auto picture = SvgDotReader::Read(Svg(c.body), error);
        ASSERT_TRUE(picture.has_value()) << c.what << ": " << error;
        // Stops the test on a mismatch, since the loop below indexes the paths by the expected
        // count.
        ASSERT_EQ(picture->paths.size(), c.dots.size()) << c.what;
        for (std::size_t k = 0; k < c.dots.size(); ++k)
        {
            EXPECT_EQ(picture->paths[k].points.size(), c.dots[k]) << c.what;
            EXPECT_EQ(picture->paths[k].closed, c.closed[k]) << c.what;
            // Ids count the paths that were kept, from 0. A skipped shape uses up no number: where
            // the unstroked path comes first, the polygon after it has id 0.
            EXPECT_EQ(picture->paths[k].id, k) << c.what;
        }
    }
}

// Pictures drawn without a group around their paths: the first id sits on a shape, which has
// no children, so the picture has no dots whatever its own stroke or the root's.
TEST(SvgDotReaderTest, AShapeWithTheFirstIdGivesAPictureWithoutDots)
{
    // Both outlines use commands that the reader accepts elsewhere, so it is the place of the id
    // that leaves the picture without dots.
    const std::string star = "M50 0 L61 35 L98 35 L68 57 L79 91 L50 70 L21 91 L32 57 L2 35 L39 35 Z";
    const std::string curve = "M10 95 C 30 80 70 110 90 95";
    struct Case
    {
        const char* what;
        std::string svg;
    };
    const Case cases[] = {
        {"strokes of their own",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><path id="star" stroke="#000" fill="none" d=")" +
             star + R"("/><path stroke="#00f" fill="none" d=")" + curve + R"("/></svg>)"},
        {"the root's stroke",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" stroke="#000" fill="none"><path id="star" d=")" +
             star + R"("/><path d=")" + curve + R"("/></svg>)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto picture = SvgDotReader::Read(c.svg, error);
        ASSERT_TRUE(picture.has_value()) << error;
        EXPECT_TRUE(picture->paths.empty());
        EXPECT_FLOAT_EQ(picture->viewport.z, 100.0f) << "the picture itself is still read";
    }
}

TEST(SvgDotReaderTest, DotsSitAtTheAnchorsAndTakeTheStrokeColour)
{
    std::string error;
    const auto picture = SvgDotReader::Read(Svg(R"(<path stroke="#ff8000" d="m 10,20 l 5,0 v 5"/>)"), error);
    ASSERT_TRUE(picture.has_value()) << error;
    const auto& path = picture->paths.front();
    ASSERT_EQ(path.points.size(), 3u);
    // The pen starts at (10,20), l 5,0 takes it to (15,20) and v 5 to (15,25). The green part of
    // the stroke, hexadecimal 80, is 128 of 255.
    EXPECT_FLOAT_EQ(path.points[1].x, 15.0f);
    EXPECT_FLOAT_EQ(path.points[2].y, 25.0f);
    EXPECT_FLOAT_EQ(path.color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(picture->viewport.z, 100.0f);
}

// The limits themselves are still read: 255 stroked paths, and a path of 255 dots.
TEST(SvgDotReaderTest, PicturesAtTheLimitsAreRead)
{
    std::string paths;
    for (std::size_t k = 0; k < SvgDotReader::maxPaths; ++k)
        paths += R"(<path stroke="#000" d="M0 0 L1 1"/>)";
    // The M gives the first dot and the loop, starting at 1, adds maxDots - 1 more, so the path
    // has exactly maxDots. Each L has its own x, so no two neighbouring anchors coincide.
    std::string longPath = R"(<path stroke="#000" d="M0 0)";
    for (std::size_t k = 1; k < SvgDotReader::maxDots; ++k)
        longPath += " L" + std::to_string(k) + " 1";
    longPath += R"("/>)";
    std::string error;
    const auto many = SvgDotReader::Read(Svg(paths), error);
    ASSERT_TRUE(many.has_value()) << error;
    EXPECT_EQ(many->paths.size(), SvgDotReader::maxPaths);
    const auto longest = SvgDotReader::Read(Svg(longPath), error);
    ASSERT_TRUE(longest.has_value()) << error;
    ASSERT_EQ(longest->paths.size(), 1u);
    EXPECT_EQ(longest->paths.front().points.size(), SvgDotReader::maxDots);
}

TEST(SvgDotReaderTest, PicturesOutsideTheReadSubsetAreRefused)
{
    // The counts here are plain numbers, one past the limit of 255, so raising maxPaths or maxDots
    // makes these cases fail until they are changed too.
    std::string manyPaths;
    for (int k = 0; k < 256; ++k)
        manyPaths += R"(<path stroke="#000" d="M0 0 L1 1"/>)";
    // One dot from the M and 255 from the loop make 256.
    std::string longPath = R"(<path stroke="#000" d="M0 0)";
    for (int k = 0; k < 255; ++k)
        longPath += " L" + std::to_string(k) + " 1";
    longPath += R"("/>)";
    // A stroked shape of an unread kind refuses the whole picture, whereas the unstroked rect in
    // the first test was passed over.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"an arc", Svg(R"(<path stroke="#000" d="M0 0 A 5 5 0 0 1 10 10"/>)")},
        {"numbers missing", Svg(R"(<path stroke="#000" d="M0 0 L 5"/>)")},
        {"a stroked circle", Svg(R"(<circle stroke="#000" cx="5" cy="5" r="4"/>)")},
        {"no element with an id",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><path stroke=\"#000\" d=\"M0 0 L1 1\"/></svg>"},
        {"not XML", "<svg><g id='a'>"},
        {"not SVG", "<html id='a'/>"},
        {"256 stroked paths", Svg(manyPaths)},
        {"a path of 256 dots", Svg(longPath)},
    };
    for (const auto& [what, text] : cases)
    {
        // A fresh string for each case, so the message checked below comes from this read and not
        // from an earlier one.
        std::string error;
        EXPECT_FALSE(SvgDotReader::Read(text, error).has_value()) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

// A document is counted as a stream before its tree is built: one of many elements, stroked
// or not, is refused at that cost, by the reader and the renderer alike.
TEST(SvgDotReaderTest, ADocumentOfTooManyElementsIsRefusedBeforeItsTreeIsBuilt)
{
    // The count covers the whole document: the root and the group are two elements, so the loop
    // adds elements - 2 copies. For 4096 that is 4094 paths. The element text must therefore hold
    // exactly one element.
    const auto document = [](int elements, const char* element)
    {
        std::string body;
        for (int k = 1; k < elements - 1; ++k)
            body += element;
        return Svg(body);
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool refused;
    };
    // The paths carry no stroke, so the limit of 255 stroked paths does not come into play and the
    // case at the bound is read.
    const std::vector<Case> cases{
        {"the bound, in unstroked paths", document(4096, R"(<path d="M0 0 L1 1"/>)"), false},
        {"one element past it", document(4097, R"(<path d="M0 0 L1 1"/>)"), true},
        {"100,000 paths", document(100000, R"(<path d="M0 0L1 1"/>)"), true},
        {"100,000 empty groups", document(100000, "<g/>"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Keeps the text within the byte limit, so that a refusal below is due to the number of
        // elements and not to the size.
        ASSERT_LE(c.text.size(), SvgDotReader::maxBytes);
        std::string error;
        EXPECT_EQ(SvgDotReader::Read(c.text, error).has_value(), !c.refused) << error;
        if (c.refused)
        {
            EXPECT_EQ(error, "more than 4096 elements");
            EXPECT_EQ(SvgDotReader::RenderPicture(c.text, 64), nullptr);
        }
    }
}

TEST(SvgDotReaderTest, TheColouredPictureIsRenderedToFit)
{
    // The longer side is fitted to 50: the scale is 50 / 100 = 0.5, and the height becomes 80 *
    // 0.5 = 40. The texel read below is the middle of that picture.
    const auto texture =
        SvgDotReader::RenderPicture(Svg(R"(<rect x="0" y="0" width="100" height="80" fill="#ff0000"/>)",
                                        R"(width="100" height="80" viewBox="0 0 100 80")"),
                                    50);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 50);
    EXPECT_EQ(texture->Height(), 40);
    EXPECT_EQ(texture->GetPixel32(25, 20), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(SvgDotReader::RenderPicture("not svg", 50), nullptr);
}

} // namespace
} // namespace pelluvia::test
