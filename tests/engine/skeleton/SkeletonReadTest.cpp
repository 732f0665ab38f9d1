/*
 * Checks which skeleton documents and atlas texts the readers accept, and what they say when they
 * refuse. Two tables drive most of it: each row holds one fault and a piece of the reason that
 * must appear in the error, and the read must return null. Skeleton refusals must also be logged.
 * The remaining tests cover the vertex limit, document parts that are skipped, the scale, and a
 * valid atlas with two pages.
 */
#include "SkeletonFixture.h"

#include "engine/skeleton/Skeleton.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr const char* twoBones = R"([{"name":"root"},{"name":"arm","parent":"root"}])";
// The slot sits on the arm and names no attachment, so a skin in a case is free to define any
// under "s".
constexpr const char* oneSlot = R"([{"name":"s","bone":"arm"}])";

// Builds a skin with one mesh of count vertices. The uvs and vertices lists get equally many
// numbers, which marks the mesh as unweighted. The count must be at least 3, because the triangle
// names the indices 0, 1 and 2; for 3, each list holds six numbers.
std::string ManyVertices(int count)
{
    std::string uvs, vertices;
    for (int i = 0; i < count; ++i)
    {
        uvs += (i ? ",0,0" : "0,0");
        vertices += (i ? ",1,1" : "1,1");
    }
    return R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[)" + uvs +
           R"(],"triangles":[0,1,2],"vertices":[)" + vertices + "]}}}}";
}

// One broken document. The fault text doubles as the test's name, so no two may reduce to the same
// letters and digits.
struct Malformed
{
    const char* fault;
    std::string document;
    const char* reason; // a part of the refusal's reason
};

// Each document is meant to be sound apart from its one fault, so the reason proves which check
// refused it. Three uv pairs call for six vertex numbers, or else for weighted data; four numbers
// are neither. In "1,5,0,0,1" the single weight names bone 5 of a skeleton with two bones. The box
// of 20,000 vertices has an empty list, yet the limit must be the reason given, so the count is
// judged before the list.
const std::vector<Malformed>& MalformedCases()
{
    static const std::vector<Malformed> cases = {
        {"not JSON", "{\"bones\":[", "syntax"},
        {"no bones", test::Document("[]"), "no bones"},
        {"an unknown parent", test::Document(R"([{"name":"root"},{"name":"arm","parent":"leg"}])"),
         "unknown parent \"leg\""},
        {"a parent cycle", test::Document(R"([{"name":"a","parent":"b"},{"name":"b","parent":"a"}])"),
         "cycle"},
        {"a bone that is its own parent", test::Document(R"([{"name":"a","parent":"a"}])"), "cycle"},
        {"a repeated bone", test::Document(R"([{"name":"a"},{"name":"a"}])"), "two bones"},
        {"a slot on an unknown bone", test::Document(twoBones, R"([{"name":"s","bone":"leg"}])"),
         "unknown bone \"leg\""},
        {"a skin of an unknown slot", test::Document(twoBones, oneSlot, R"({"default":{"t":{"bar":{}}}})"),
         "unknown slot \"t\""},
        {"a missing atlas region", test::Document(twoBones, oneSlot, R"({"default":{"s":{"hat":{}}}})"),
         "missing atlas region \"hat\""},
        {"uvs and vertices that do not match",
         test::Document(
             twoBones, oneSlot,
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,1,0]}}}})"),
         "weighted vertex"},
        {"a triangle index past the vertices",
         test::Document(
             twoBones, oneSlot,
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1],"triangles":[0,1,3],"vertices":[0,0,1,0,0,1]}}}})"),
         "triangle index"},
        {"a weight on a bone that does not exist",
         test::Document(
             twoBones, oneSlot,
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0],"triangles":[],"vertices":[1,5,0,0,1]}}}})"),
         "does not exist"},
        {"a bounding box whose count does not match",
         test::Document(
             twoBones, oneSlot,
             R"({"default":{"s":{"b":{"type":"boundingbox","vertexCount":4,"vertices":[0,0,1,0,0,1]}}}})"),
         "weighted vertex"},
        {"more than 10,000 vertices in one mesh", test::Document(twoBones, oneSlot, ManyVertices(10001)),
         "more than 10000 vertices"},
        {"more than 10,000 vertices in one box",
         test::Document(
             twoBones, oneSlot,
             R"({"default":{"s":{"b":{"type":"boundingbox","vertexCount":20000,"vertices":[]}}}})"),
         "more than 10000 vertices"},
        {"an animation of an unknown bone",
         test::Document(twoBones, "[]", "{}", R"({"a":{"bones":{"leg":{"rotate":[{"time":0}]}}}})"),
         "unknown bone \"leg\""},
        {"an animation of an unknown slot",
         test::Document(twoBones, "[]", "{}", R"({"a":{"slots":{"t":{"color":[{"time":0}]}}}})"),
         "unknown slot \"t\""},
        {"keys out of time order",
         test::Document(twoBones, "[]", "{}",
                        R"({"a":{"bones":{"arm":{"rotate":[{"time":1},{"time":0.5}]}}}})"),
         "out of time order"},
        {"an event never defined",
         test::Document(twoBones, "[]", "{}", R"({"a":{"events":[{"time":0,"name":"boom"}]}})"),
         "unknown event \"boom\""},
        {"a draw-order offset past the slots",
         test::Document(twoBones, oneSlot, "{}",
                        R"({"a":{"drawOrder":[{"time":0,"offsets":[{"slot":"s","offset":3}]}]}})"),
         "does not fit"},
        {"a curve of the wrong length",
         test::Document(twoBones, "[]", "{}",
                        R"({"a":{"bones":{"arm":{"rotate":[{"time":0,"curve":[0.1,0.2]}]}}}})"),
         "curve of 2"},
        {"a colour that is not hexadecimal",
         test::Document(twoBones, R"([{"name":"s","bone":"arm","color":"red"}])"), "colour"},
        {"a number given as text", test::Document(R"([{"name":"root","x":"ten"}])"), "\"x\" is not a number"},
    };
    return cases;
}

class SkeletonRefused : public ::testing::TestWithParam<Malformed>
{
};

TEST_P(SkeletonRefused, IsRefusedWholeWithAWarning)
{
    const Malformed& c = GetParam();
    // Has to exist before the read, so that the warning is captured.
    engine::LogCapture log;
    std::string error;
    EXPECT_EQ(test::ReadDocument(c.document, 1.0f, &error), nullptr) << c.fault;
    // Only part of the message is compared, which leaves the rest of its wording free to change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.fault << ": " << error;
    EXPECT_TRUE(log.Mentions("Skeleton document refused")) << c.fault;
}

INSTANTIATE_TEST_SUITE_P(Faults, SkeletonRefused, ::testing::ValuesIn(MalformedCases()),
                         [](const auto& c) { return test::CaseName(c.param.fault); });

TEST(SkeletonRead, ExactlyTenThousandVerticesAndUnknownKindsAreKept)
{
    const auto big = test::ReadDocument(test::Document(twoBones, oneSlot, ManyVertices(10000)));
    ASSERT_NE(big, nullptr);
    // Slot 0 is the only slot. Together with the refused case of 10,001 this pins the limit as
    // inclusive.
    EXPECT_EQ(big->DefaultSkin()->Find(0, "m")->vertices.vertexCount, 10000);
    // Constraints, point attachments and deform timelines are skipped, not refused.
    const auto other = test::ReadDocument(
        R"({"bones":[{"name":"root"}],"ik":[{"name":"x"}],"slots":[{"name":"s","bone":"root"}],
            "skins":{"default":{"s":{"p":{"type":"point"}}}},
            "animations":{"a":{"deform":{},"bones":{"root":{"rotate":[{"time":0}],"wobble":[]}}}}})");
    ASSERT_NE(other, nullptr);
    // The skipped attachment is simply absent from the skin, while the slot and the animation
    // around it remain.
    EXPECT_EQ(other->DefaultSkin()->Find(0, "p"), nullptr);
    EXPECT_EQ(other->animations.size(), 1u);
}

TEST(SkeletonRead, TheScaleMustBePositive)
{
    std::string error;
    // Zero is the boundary value; the document itself is valid, so only the scale can be at fault.
    EXPECT_EQ(test::ReadDocument(test::Document(twoBones), 0.0f, &error), nullptr);
    EXPECT_NE(error.find("scale"), std::string::npos);
}

// One broken atlas text, read against a single 32 x 32 texture named "page".
struct AtlasFault
{
    const char* fault;
    const char* text;
    const char* reason;
};

class AtlasRefused : public ::testing::TestWithParam<AtlasFault>
{
};

TEST_P(AtlasRefused, IsRefusedWithItsReason)
{
    auto texture = engine::Texture::Solid(32, 32, {1, 1, 1, 1});
    // Matches "page.png" in the texts, since pages are found by file name without extension. The
    // text naming "other.png" therefore finds no texture.
    texture->name = "page";
    std::string error;
    EXPECT_EQ(engine::Atlas::Read(GetParam().text, {texture}, &error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtlasRefused,
    ::testing::Values(
        AtlasFault{"a page without its texture", "other.png\nsize: 32,32\nr\n  xy: 0,0\n  size: 4,4\n",
                   "no texture"},
        AtlasFault{"a region past its page", "page.png\nsize: 32,32\nr\n  xy: 30,0\n  size: 4,4\n",
                   "does not fit"},
        AtlasFault{"a turned region past its page",
                   "page.png\nsize: 32,32\nr\n  rotate: true\n  xy: 0,0\n  size: 4,40\n", "does not fit"},
        AtlasFault{"a number that does not read", "page.png\nsize: 32,32\nr\n  xy: a,0\n", "line 4"}),
    [](const auto& c) { return test::CaseName(c.param.fault); });

TEST(AtlasRead, ReadsPagesRegionsTurnsAndTrims)
{
    auto first = engine::Texture::Solid(64, 32, {1, 1, 1, 1});
    first->name = "one";
    auto second = engine::Texture::Solid(16, 16, {1, 1, 1, 1});
    second->name = "two";
    // A blank line ends a page, and the next line names a new one; the blank line at the very
    // start is passed over. The first page gives its region by "xy" and "size", the second by
    // "bounds", which holds x, y, width and height together.
    const auto atlas = engine::Atlas::Read(
        "\none.png\nsize: 64,32\nfilter: Nearest,Nearest\nhead\n  rotate: true\n  xy: 8, 0\n"
        "  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n\ntwo.png\nbounds: 0,0,16,16\nleg\nbounds: 0, 0, 8, "
        "16\n",
        {first, second});
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->Pages().size(), 2u);
    // Reading the atlas sets the filter on the caller's own texture: Nearest becomes Point.
    EXPECT_EQ(first->filterMode, engine::FilterMode::Point);
    const engine::AtlasRegion* head = atlas->FindRegion("head");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->rotate);
    EXPECT_EQ(head->originalWidth, 20);
    // The offset is "2, 1", so y is the second number.
    EXPECT_EQ(head->offsetY, 1);
    // Turned, the 16 x 8 picture takes 8 x 16 pixels of the page.
    EXPECT_FLOAT_EQ(head->u, 8.0f / 64.0f);
    // The right edge is 8 + 8 = 16 of 64, using the picture's height as its width on the page.
    // Without the turn it would be 24.
    EXPECT_FLOAT_EQ(head->u2, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(head->v2, 16.0f / 32.0f);
    const engine::AtlasRegion* leg = atlas->FindRegion("leg");
    ASSERT_NE(leg, nullptr);
    // Pages are numbered from 0 in the order of the text.
    EXPECT_EQ(leg->page, 1);
    EXPECT_EQ(leg->width, 8);
    // With no "orig" line the original size is the region's own, so nothing counts as trimmed.
    EXPECT_EQ(leg->originalHeight, 16);
}

} // namespace
