#include "tasks/drawing/DrawingDot.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test::drawing_dot
{
namespace
{

// Dots as the dot template makes them: a component with the child sprites "dot" and "line".
class DrawingDotTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }

    DrawingDot& MakeDot(const std::string& name, engine::Vec3 at)
    {
        engine::Object& object = driver.world.CreateObject(name, &base);
        object.SetLocalPosition(at);
        for (const char* child : {"dot", "line"})
            driver.world.CreateObject(child, &object).AddComponent<engine::SlicedSprite>();
        return object.AddComponent<DrawingDot>();
    }

    ::test::FrameDriver driver;
    engine::Object& base = driver.world.CreateObject("SVGImageBase");
};

// A write of true on a pulsing dot stops the pulse but keeps the flag; after that true or false
// only rests the sprite, and true after false pulses again.
TEST_F(DrawingDotTest, APulseStartsOnlyFromRestAndEveryOtherWriteRestsTheDot)
{
    DrawingDot& dot = MakeDot("dot_0", {0.0f, 0.0f, 0.0f});
    engine::Object& sprite = *dot.GetObject().FindChild("dot");
    const float restZ = dot.GetObject().Position().z;
    dot.SetPingPong(true);
    EXPECT_TRUE(dot.IsPingPong());
    EXPECT_TRUE(dot.IsRaised());
    EXPECT_FLOAT_EQ(dot.GetObject().Position().z, restZ - 100.0f) << "lifted towards the camera";
    driver.Steps(9, 1.0 / 60.0);
    EXPECT_GT(sprite.LocalScale().x, 1.0f) << "the pulse grows the dot";

    dot.SetPingPong(true);
    EXPECT_TRUE(dot.IsPingPong()) << "the flag stays";
    EXPECT_FALSE(dot.IsRaised());
    EXPECT_FLOAT_EQ(sprite.LocalScale().x, 1.0f);
    driver.Steps(9, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(sprite.LocalScale().x, 1.0f) << "no pulse runs";

    dot.SetPingPong(false);
    EXPECT_FALSE(dot.IsPingPong());
    dot.SetPingPong(false);
    EXPECT_FALSE(dot.IsRaised()) << "false at rest changes nothing";
    EXPECT_FLOAT_EQ(dot.GetObject().Position().z, restZ);
    dot.SetPingPong(true);
    EXPECT_TRUE(dot.IsRaised()) << "a new pulse";
}

TEST_F(DrawingDotTest, TheLineTurnsClockwiseToTheRightAndAnticlockwiseToTheLeft)
{
    DrawingDot& dot = MakeDot("dot_0", {0.0f, 0.0f, 0.0f});
    const engine::Object& line = *dot.GetObject().FindChild("line");
    struct Case
    {
        engine::Vec2 to;
        float degrees;
        float length;
    };
    for (const Case& c : {Case{{0.0f, 50.0f}, 0.0f, 50.0f}, Case{{30.0f, 0.0f}, -90.0f, 30.0f},
                          Case{{-20.0f, 0.0f}, 90.0f, 20.0f}, Case{{0.0f, -10.0f}, 180.0f, 10.0f}})
    {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        dot.LineTo(c.to.x, c.to.y, 0.0f);
        EXPECT_NEAR(line.LocalEulerAngles().z, c.degrees, 0.01f);
        EXPECT_NEAR(dot.Line()->dimensions.y, c.length, 0.01f);
        EXPECT_FLOAT_EQ(dot.Line()->dimensions.x, 80.0f);
    }
    base.SetLocalScale({2.0f, 2.0f, 1.0f});
    dot.LineTo(0.0f, 50.0f, 0.0f);
    EXPECT_NEAR(dot.Line()->dimensions.y, 25.0f, 0.01f) << "the picture's scale is divided out";
}

// The end of an open path can be hit only while the dot before it is selected; the end of a
// closed path (the first dot again) stays on the default layer.
TEST_F(DrawingDotTest, TheEndOfAnOpenPathTakesRaysOnlyWhileTheDotBeforeItIsSelected)
{
    for (const bool closed : {false, true})
    {
        SCOPED_TRACE(closed);
        DrawingDot& from = MakeDot("dot_a", {0.0f, 0.0f, 0.0f});
        DrawingDot& end = MakeDot("dot_b", {10.0f, 0.0f, 0.0f});
        end.last = true;
        end.lastClosed = closed;
        from.nextPoint = engine::Handle(&end);
        from.SetSelected(true);
        EXPECT_EQ(end.GetObject().Layer(), 0);
        EXPECT_TRUE(end.IsPingPong() && end.IsRaised()) << "the target pulses";
        from.SetSelected(false);
        EXPECT_EQ(end.GetObject().Layer(), closed ? 0 : DrawingDot::ignoreRaysLayer);
        EXPECT_FALSE(end.IsPingPong() || end.IsRaised()) << "the target rests";
        EXPECT_TRUE(from.IsPingPong()) << "an unconnected start pulses as a hint";
    }
}

} // namespace
} // namespace pelluvia::test::drawing_dot
