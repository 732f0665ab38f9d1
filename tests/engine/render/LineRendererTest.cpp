/*
 * Builds line renderers straight into a draw list and checks the vertices that come out: their
 * positions, their colours and above all their number. The fixture supplies a simple line and a
 * list that is cleared before a build, so counts from successive builds do not add up. The
 * expected counts are sums of the parts of a band, namely segments, corners and caps, which shows
 * which part was drawn or left out.
 */
#include "engine/render/DrawBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

class LineRendererTest : public ::testing::Test
{
protected:
    // Adds a new object to the world at each call, and the returned reference belongs to that
    // world. The line runs 10 units along x and widens from 2 to 4.
    engine::LineRenderer& Line()
    {
        auto& l = driver.world.CreateObject("line").AddComponent<engine::LineRenderer>();
        l.points = {{0, 0, 0}, {10, 0, 0}};
        l.startWidth = 2;
        l.endWidth = 4;
        return l;
    }
    void Build(const engine::LineRenderer& l)
    {
        list.Clear();
        engine::DrawBuilder builder(list);
        l.Build(builder);
    }
    test::FrameDriver driver;
    engine::DrawList list;
};

TEST_F(LineRendererTest, BandWidthAndColourRunFromStartToEnd)
{
    auto& l = Line();
    l.startColor = {1, 0, 0, 1};
    l.endColor = {0, 0, 1, 0};
    Build(l);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Vertices come in pairs, one on either side of the line at half the width: y = 1 and -1 at
    // the start, where the width is 2, and y = 2 at the far end, where it is 4.
    EXPECT_EQ(list.vertices[0].position, engine::Vec3(0, 1, 0));
    EXPECT_EQ(list.vertices[1].position, engine::Vec3(0, -1, 0));
    EXPECT_EQ(list.vertices[2].position, engine::Vec3(10, 2, 0));
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(list.vertices[3].color, (engine::Color32{0, 0, 255, 0}));
    EXPECT_EQ(list.indices.size(), 6u);
}

TEST_F(LineRendererTest, MitredCornersKeepTheBandWidth)
{
    auto& l = Line();
    l.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    l.startWidth = l.endWidth = 2;
    Build(l);
    ASSERT_EQ(list.vertices.size(), 6u);
    // With a half width of 1, the inner edge of the first segment lies at y = 1 and that of the
    // second at x = 9, so they meet at (9, 1). Both segments share that pair, hence 6 vertices for
    // 3 points.
    EXPECT_NEAR(list.vertices[2].position.x, 9, 1e-5f);
    EXPECT_NEAR(list.vertices[2].position.y, 1, 1e-5f) << "inner corner on both edges";
}

TEST_F(LineRendererTest, CapsAndRoundCornersAddFans)
{
    auto& l = Line();
    l.capVertices = 4;
    Build(l);
    const std::size_t capped = list.vertices.size();
    // A cap is a fan of one centre and capVertices + 2 = 6 rim vertices, so the total is 4 + 2 * 7
    // = 18.
    EXPECT_EQ(capped, 4u + 2u * (1u + 6u));
    l.points.push_back({10, 10, 0});
    l.cornerVertices = 3;
    Build(l);
    // A round corner ends the sharing of vertices: two segments of 4, a corner fan of 1 + 4 and
    // two caps of 7 make 27.
    EXPECT_EQ(list.vertices.size(), 2u * 4u + (1u + 4u) + 2u * (1u + 6u));
}

// A shading band fading to clear: the parts of one clear colour show nothing and are left out,
// unless the material draws clear colour (premultiplied colour adds; a depth mask writes depth).
TEST_F(LineRendererTest, ClearCapsCornersAndSegmentsAreLeftOut)
{
    struct Case
    {
        const char* what;
        float startAlpha, middleAlpha, endAlpha;
        engine::ShaderKind shader;
        engine::BlendMode blend;
        std::size_t vertices;
    };
    // Two segments with a round corner (1 + 4 vertices) and round caps (1 + 6 each).
    constexpr std::size_t segment = 4, corner = 5, cap = 7;
    const Case cases[] = {
        {"all shown", 1, 1, 1, engine::ShaderKind::Default, engine::BlendMode::Alpha,
         2 * segment + corner + 2 * cap},
        {"clear start: its cap goes", 0, 1, 1, engine::ShaderKind::Default, engine::BlendMode::Alpha,
         2 * segment + corner + cap},
        {"clear first half: its segment and cap go", 0, 0, 1, engine::ShaderKind::Default,
         engine::BlendMode::Alpha, segment + cap},
        {"clear middle: the corner goes, the segments fade", 1, 0, 1, engine::ShaderKind::Default,
         engine::BlendMode::Additive, 2 * segment + 2 * cap},
        {"premultiplied colour adds at alpha 0", 0, 0, 1, engine::ShaderKind::Default,
         engine::BlendMode::Premultiplied, 2 * segment + corner + 2 * cap},
        {"a depth mask writes where it covers", 0, 0, 1, engine::ShaderKind::DepthMask,
         engine::BlendMode::Alpha, 2 * segment + corner + 2 * cap},
    };
    for (const Case& c : cases)
    {
        auto& l = Line();
        l.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
        l.capVertices = 4;
        l.cornerVertices = 3;
        // The two segments are equally long, so the middle key at 0.5 falls on the corner. A
        // segment is left out when both its ends are clear; with alphas 0, 0, 1 that leaves one
        // segment and the end cap, 4 + 7 = 11 vertices.
        l.colorGradient.SetKeys({{0.0f, engine::Color{}}, {1.0f, engine::Color{}}},
                                {{0.0f, c.startAlpha}, {0.5f, c.middleAlpha}, {1.0f, c.endAlpha}});
        l.material = std::make_shared<engine::Material>(c.shader);
        l.material->blend = c.blend;
        Build(l);
        EXPECT_EQ(list.vertices.size(), c.vertices) << c.what;
    }
}

TEST_F(LineRendererTest, TintMultipliesAndFewerThanTwoPointsDrawNothing)
{
    auto& l = Line();
    l.SetColor({1, 1, 1, 0.5f});
    Build(l);
    // Half alpha is 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(list.vertices[0].color.a, 128);
    l.points.resize(1);
    Build(l);
    EXPECT_TRUE(list.vertices.empty());
}

} // namespace
