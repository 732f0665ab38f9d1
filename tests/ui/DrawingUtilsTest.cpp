/*
 * Checks the circle, line and gradient helpers by reading back the data they leave in line
 * renderers and gradients; nothing is drawn or stepped. The circle and line tests create objects
 * in the fixture's world and inspect the renderer that is returned. The gradient test needs no
 * objects and calls the helper directly.
 */
#include "ui/drawing/DrawingUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class DrawingUtilsTest : public ScreenWorldTest
{
};

TEST_F(DrawingUtilsTest, CirclesUseMorePointsForLargerRadii)
{
    struct Case
    {
        float radius;
        std::size_t points;
    };
    // The counts grow far more slowly than the radii: from 1 to 100 the radius grows a
    // hundredfold, the points only from 6 to 42.
    for (const Case c : {Case{100, 42}, Case{1, 6}, Case{10, 14}})
    {
        SCOPED_TRACE(c.radius);
        engine::Object& object = World().CreateObject("circle");
        engine::LineRenderer* line = DrawingUtils::DrawCircle(object, c.radius, {1, 0, 0, 1}, 3.0f);
        // Ends the test on a wrong count, so front and back are not read from an empty list.
        ASSERT_EQ(line->points.size(), c.points);
        EXPECT_NEAR(line->points.front().y, c.radius, 1e-4f);
        // The outline is closed by a repeated point: the last one lands on the first again.
        EXPECT_NEAR(line->points.back().x, line->points.front().x, 1e-3f);
        EXPECT_NEAR(line->points.back().y, line->points.front().y, 1e-3f);
        EXPECT_EQ(line->points.front().z, -0.1f);
        EXPECT_EQ(line->endWidth, 3.0f);
    }
}

TEST_F(DrawingUtilsTest, LinesTakeTheirWidthsCapsAndColours)
{
    engine::Object& object = World().CreateObject("line");
    engine::LineRenderer* two = DrawingUtils::DrawLine(object, {{0, 0, 0}, {10, 0, 0}}, {0, 1, 0, 1}, 4.0f);
    EXPECT_EQ(two->endWidth, 4.0f);
    EXPECT_EQ(two->capVertices, 5);
    EXPECT_EQ(two->cornerVertices, 0);
    EXPECT_EQ(two->startColor, (engine::Color{0, 1, 0, 1}));

    engine::Object& bent = World().CreateObject("bent");
    engine::LineRenderer* three =
        DrawingUtils::DrawLine(bent, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
                               std::vector<engine::Color>{{1, 0, 0, 1}, {0, 0, 1, 0}}, 2.0f, 6.0f);
    // Three points make one bend, at (10, 0); the two-point line above has none and gets 0.
    EXPECT_EQ(three->cornerVertices, 1);
    EXPECT_EQ(three->endWidth, 6.0f);
    ASSERT_EQ(three->colorGradient.ColorKeys().size(), 2u);
    EXPECT_EQ(three->colorGradient.AlphaKeys()[1].alpha, 0.0f);
}

TEST_F(DrawingUtilsTest, GradientsKeepEightColoursAndLeaveTheListAlone)
{
    std::vector<engine::Color> colours(10, engine::Color{1, 1, 1, 1});
    engine::LogCapture log;
    const engine::Gradient capped = DrawingUtils::_CreateGradient(colours);
    EXPECT_EQ(capped.ColorKeys().size(), 8u);
    EXPECT_EQ(colours.size(), 10u);
    EXPECT_EQ(log.Containing("Warning! _CreateGradient: number of colors=10 reduced to 8").size(), 1u);

    const std::vector<engine::Color> three{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const engine::Gradient spread = DrawingUtils::_CreateGradient(three, {0.0f, 0.2f});
    // Two positions do not match three colours, so the colours are spread evenly and the middle
    // one lands at 0.5, not 0.2.
    EXPECT_EQ(spread.ColorKeys()[1].time, 0.5f);
    const engine::Gradient placed = DrawingUtils::_CreateGradient(three, {0.0f, 0.2f, 0.9f});
    EXPECT_EQ(placed.ColorKeys()[1].time, 0.2f);
    EXPECT_TRUE(DrawingUtils::_CreateGradient({}).Empty());
}

} // namespace
} // namespace pelluvia::test
