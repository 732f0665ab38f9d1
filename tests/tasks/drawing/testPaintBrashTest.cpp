/*
 * Drives the brush with an injected mouse and reads back the texels it has painted. The fixture
 * puts a picture with a collider and a brush into the world; each Pointer call then moves the
 * mouse, may change the button and runs one frame, so a stroke is a press, some moves and a
 * release. Clipping and the nearest-point geometry are tested by calling the brush's methods
 * directly, without the pointer. The last test draws the picture through a camera and samples the
 * screen instead of the texture.
 */
#include "tasks/drawing/testPaintBrash.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "app/PelluviaController.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace pelluvia::test
{
namespace
{

// No picture in these tests contains this colour beforehand, so a texel that equals it has been
// painted.
constexpr engine::Color brushRed{1.0f, 0.0f, 0.0f, 1.0f};

// A 200 x 200 picture quad "goPic_0" at the screen's centre, clear but for an opaque line-art
// texel at (110, 100), and the brush on an object at the origin; one world unit is one screen
// pixel and one texel.
class TestPaintBrashTest : public FrameworkTest
{
protected:
    // The collider has the sprite's own size, so the picture can be hit up to 100 units from the
    // centre on either axis. The brush gets its colour before the closing step, which runs one
    // frame ahead of any pointer input.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        texture = std::make_shared<engine::Texture>(200, 200);
        texture->SetPixel(110, 100, {0.0f, 0.0f, 0.0f, 1.0f});
        texture->Apply();
        engine::Object& quad = driver.world.CreateObject("goPic_0");
        TaskUtils::CreateSpriteQuad(texture, {200.0f, 200.0f}, &quad);
        quad.AddComponent<engine::MeshCollider>().SetMesh(engine::TriangleMesh::Quad({200.0f, 200.0f}));
        brush = &driver.world.CreateObject("Brush").AddComponent<testPaintBrash>();
        brush->selColor = brushRed;
        driver.Step(frame);
    }

    // The world's origin lies at screen point (640, 360), so world (-60, 0) is injected as (580,
    // 360); on the picture it is texel (40, 100). A button of 1 presses, 0 releases and -1 leaves
    // the button as it was, which makes a move with it held a drag. The move is injected first, so
    // a press happens at the new place.
    void Pointer(engine::Vec2 world, int button = -1)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        if (button >= 0) driver.world.GetInput().InjectMouseButton(0, button == 1);
        driver.Step(frame);
    }

    bool Painted(int x, int y) const { return texture->GetPixel32(x, y) == engine::Color32::From(brushRed); }

    std::shared_ptr<engine::Texture> texture;
    // Owned by its object in the world; the fixture just points to it.
    testPaintBrash* brush = nullptr;
};

TEST_F(TestPaintBrashTest, APressPaintsADotOfRadius61AndLeavesLineArtAlone)
{
    Pointer({0.0f, 0.0f});
    Pointer({0.0f, 0.0f}, 1);
    EXPECT_TRUE(brush->isBrash);
    struct Case
    {
        int x;
        int y;
        bool painted;
    };
    // The dot's centre is the pressed texel, (100, 100).
    const Case cases[] = {
        {100, 100, true},  {160, 100, true},  {100, 40, true},  {162, 100, false},
        {100, 163, false}, {150, 150, false}, {140, 140, true}, {110, 100, false},
    };
    // Distances from the centre decide: (100, 40) is 60 away and painted, (162, 100) is 62 away
    // and not. (150, 150) is about 70.7 away and (140, 140) about 56.6, which shows a round dot,
    // not a square one. (110, 100) is well inside but opaque.
    for (const Case& c : cases)
        EXPECT_EQ(Painted(c.x, c.y), c.painted) << c.x << ", " << c.y;
    Pointer({0.0f, 0.0f}, 0);
    EXPECT_FALSE(brush->isBrash);
}

TEST_F(TestPaintBrashTest, ANewSegmentComesOnlyPastTenWorldUnits)
{
    Pointer({-60.0f, 0.0f});
    Pointer({-60.0f, 0.0f}, 1);
    // The first dot reaches texel 101 at most.
    EXPECT_FALSE(Painted(105, 100));
    // The pointer is now at texel 48. Had a segment been added, it would reach texel 109 and cover
    // 105.
    Pointer({-52.0f, 0.0f});
    EXPECT_FALSE(Painted(105, 100)) << "8 units add nothing";
    // Now 20 units from the press, at texel 60: the paint reaches 60 + 61 = 121, so 115 is covered
    // and 125 is not.
    Pointer({-40.0f, 0.0f});
    EXPECT_TRUE(Painted(115, 100)) << "20 units paint the segment up to the pointer";
    EXPECT_FALSE(Painted(125, 100));
    Pointer({-40.0f, 0.0f}, 0);
}

TEST_F(TestPaintBrashTest, ALineNearTheEdgeIsClippedToTheTexture)
{
    auto small = std::make_shared<engine::Texture>(16, 16);
    // PaintLine takes texel coordinates. The segment starts left of the texture and ends at x = 2,
    // so with a radius of 4 the paint stops short of x = 6.
    brush->PaintLine(*small, {-5.0f, 8.0f}, {2.0f, 8.0f}, 4.0f, brushRed);
    EXPECT_EQ(small->GetPixel32(0, 8), engine::Color32::From(brushRed));
    EXPECT_EQ(small->GetPixel32(5, 8), engine::Color32::From(brushRed));
    // The block ends at the segment's end plus the radius.
    EXPECT_NE(small->GetPixel32(6, 8), engine::Color32::From(brushRed));
    brush->PaintLine(*small, {-50.0f, -50.0f}, {-40.0f, -40.0f}, 4.0f, brushRed);
    EXPECT_NE(small->GetPixel32(0, 0), engine::Color32::From(brushRed)) << "wholly outside: nothing";
}

TEST(TestPaintBrashNearest, TheNearestPointIsTheProjectionClampedToTheSegment)
{
    const struct
    {
        engine::Vec2 point;
        engine::Vec2 nearest;
    } cases[] = {
        {{5.0f, 3.0f}, {5.0f, 0.0f}},    // beside the segment: straight below
        {{-4.0f, 2.0f}, {0.0f, 0.0f}},   // before its start
        {{14.0f, -1.0f}, {10.0f, 0.0f}}, // past its end
    };
    for (const auto& c : cases)
    {
        // Along the segment the three points project to 0.5, -0.4 and 1.4 of its length; clamping
        // to 0..1 gives x = 5, 0 and 10.
        const engine::Vec2 n = testPaintBrash::NearestPointStrict({0.0f, 0.0f}, {10.0f, 0.0f}, c.point);
        EXPECT_NEAR(n.x, c.nearest.x, 1e-5f);
        EXPECT_NEAR(n.y, c.nearest.y, 1e-5f);
    }
    // With equal ends, a projection divided by the squared length would be 0 / 0, so this case
    // needs an answer of its own.
    const engine::Vec2 dot = testPaintBrash::NearestPointStrict({3.0f, 4.0f}, {3.0f, 4.0f}, {9.0f, 9.0f});
    EXPECT_EQ(dot, engine::Vec2(3.0f, 4.0f)) << "a segment of no length is its start";
}

TEST_F(TestPaintBrashTest, EveryTexelButOpaqueOnesTakesTheColourAlphaIncluded)
{
    // Both texels lie within the dot, 20 and 10 from its centre. An alpha of 0.99 is about 252 of
    // 255, so it still counts as not opaque.
    texture->SetPixel(120, 100, {0.0f, 0.0f, 1.0f, 0.5f});
    texture->SetPixel(90, 100, {0.0f, 1.0f, 0.0f, 0.99f});
    texture->Apply();
    Pointer({0.0f, 0.0f});
    Pointer({0.0f, 0.0f}, 1);
    EXPECT_TRUE(Painted(120, 100)) << "half transparent";
    EXPECT_TRUE(Painted(90, 100)) << "nearly opaque";
    EXPECT_EQ(texture->GetPixel32(110, 100), engine::Color32::From({0.0f, 0.0f, 0.0f, 1.0f})) << "line art";
    Pointer({0.0f, 0.0f}, 0);
}

TEST_F(TestPaintBrashTest, NothingIsPaintedOffThePictureOrInTheOtherMode)
{
    // A press beside the picture starts no stroke.
    Pointer({300.0f, 0.0f});
    Pointer({300.0f, 0.0f}, 1);
    EXPECT_FALSE(brush->isBrash);
    // The button is still held while the pointer comes onto the picture: a press that began beside
    // it must not turn into a stroke.
    Pointer({0.0f, 0.0f});
    Pointer({0.0f, 0.0f}, 0);
    EXPECT_FALSE(Painted(100, 100));

    // The other mode runs a stroke that paints nothing.
    brush->drawMode = ColorUtils::DrawMode::PaintC;
    Pointer({0.0f, 0.0f}, 1);
    EXPECT_TRUE(brush->isBrash);
    Pointer({40.0f, 0.0f});
    EXPECT_FALSE(Painted(100, 100));
    EXPECT_FALSE(Painted(140, 100));
    Pointer({40.0f, 0.0f}, 0);
    EXPECT_FALSE(brush->isBrash);
}

// A picture of a ring of line art on a pale ground, one stroke of the brush painted across it.
TEST_F(TestPaintBrashTest, AStrokeShowsOnThePictureAndSparesItsLineArt)
{
    ::test::PixelShot shot(driver);
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    // The shot's camera is taken after Open has succeeded, and replaces the one destroyed above.
    PelluviaController::mainCamera = &shot.Camera();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
        {
            // The ring covers radii from 66 to 74 and is opaque, so the brush must spare it; the
            // ground has an alpha of 0.9 and can be painted.
            const float r = std::sqrt(static_cast<float>((x - 100) * (x - 100) + (y - 100) * (y - 100)));
            texture->SetPixel(x, y,
                              std::abs(r - 70.0f) < 4.0f ? engine::Color{0.1f, 0.1f, 0.1f, 1.0f}
                                                         : engine::Color{0.96f, 0.94f, 0.88f, 0.9f});
        }
    texture->Apply();
    shot.Steps(2);
    const engine::Vec2 from{-60.0f, 30.0f};
    Pointer(from);
    Pointer(from, 1);
    // Each move is about 12.1 units long, past the ten that a new segment needs. The twelfth ends
    // at (-60 + 132, 30 - 60) = (72, -30), where the button is released.
    for (int k = 1; k <= 12; ++k)
        Pointer({from.x + 11.0f * static_cast<float>(k), from.y - 5.0f * static_cast<float>(k)});
    Pointer({72.0f, -30.0f}, 0);
    shot.Steps(2);
    EXPECT_FALSE(shot.Save("drawing-softbrush").empty());
    const engine::Color32 stroke = shot.At({0.0f, 0.0f});
    EXPECT_GT(stroke.r, 200);
    EXPECT_LT(stroke.g, 60) << "the stroke shows brushRed where it crossed";
    // This point of the ring is about 32 units from the stroke's start, so the brush did pass over
    // it. The ground point below is about 79 from the stroke's line, beyond the radius of 61.
    const engine::Color32 ring = shot.At({-70.0f, 0.0f});
    EXPECT_LT(ring.r, 60) << "the line art is left dark";
    const engine::Color32 ground = shot.At({0.0f, 90.0f});
    EXPECT_GT(ground.g, 150) << "away from the stroke the ground stays pale";
}

} // namespace
} // namespace pelluvia::test
