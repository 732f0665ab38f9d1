#include "tasks/drawing/testPaintBrash.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelluvia::test
{
namespace
{

constexpr engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};

// A 200 x 200 picture quad "goPic_0" at the screen's centre, clear but for an opaque line-art
// texel at (110, 100), and the brush on an object at the origin; one world unit is one screen
// pixel and one texel.
class TestPaintBrashTest : public FrameworkTest
{
protected:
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
        brush->selColor = red;
        driver.Step(frame);
    }

    void Pointer(engine::Vec2 world, int button = -1)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        if (button >= 0) driver.world.GetInput().InjectMouseButton(0, button == 1);
        driver.Step(frame);
    }

    bool Painted(int x, int y) const { return texture->GetPixel32(x, y) == engine::Color32::From(red); }

    std::shared_ptr<engine::Texture> texture;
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
    Pointer({-52.0f, 0.0f});
    EXPECT_FALSE(Painted(105, 100)) << "8 units add nothing";
    Pointer({-40.0f, 0.0f});
    EXPECT_TRUE(Painted(115, 100)) << "20 units paint the segment up to the pointer";
    EXPECT_FALSE(Painted(125, 100));
    Pointer({-40.0f, 0.0f}, 0);
}

TEST_F(TestPaintBrashTest, ALineNearTheEdgeIsClippedToTheTexture)
{
    auto small = std::make_shared<engine::Texture>(16, 16);
    brush->PaintLine(*small, {-5.0f, 8.0f}, {2.0f, 8.0f}, 4.0f, red);
    EXPECT_EQ(small->GetPixel32(0, 8), engine::Color32::From(red));
    EXPECT_EQ(small->GetPixel32(5, 8), engine::Color32::From(red));
    // The block ends at the segment's end plus the radius.
    EXPECT_NE(small->GetPixel32(6, 8), engine::Color32::From(red));
    brush->PaintLine(*small, {-50.0f, -50.0f}, {-40.0f, -40.0f}, 4.0f, red);
    EXPECT_NE(small->GetPixel32(0, 0), engine::Color32::From(red)) << "wholly outside: nothing";
}

} // namespace
} // namespace pelluvia::test
