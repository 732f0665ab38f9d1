/*
 * Pins the geometry TaskUtils builds for quads, rings and rounded quads, then the scene objects
 * that carry it. The first tests need no world: they call a builder and compare the vertex and
 * index lists. The fixture tests create whole objects and read mesh and material back through the
 * renderer. Vertex counts link the two halves: 4 means a plain quad and 33 a rounded one.
 */
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/toolkit/TaskUtils.h"

#include "tests/support/LogCapture.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

TEST(TaskUtilsMeshTest, QuadCornersAndTriangles)
{
    const auto quad = TaskUtils::BuildQuad(2, 4);
    EXPECT_EQ(quad->vertices, (std::vector<engine::Vec3>{{-1, -2, 0}, {-1, 2, 0}, {1, -2, 0}, {1, 2, 0}}));
    // Corners run up the left side, then up the right. The two triangles share the diagonal 1-2
    // and wind the same way, so both face the same side.
    EXPECT_EQ(quad->triangles, (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1}));
    // The mesh is changed in place: corner 3 moves to half of 4 x 2, while its texture coordinate
    // stays at the far corner.
    TaskUtils::ResizeQuadMesh(*quad, 4, 2);
    EXPECT_EQ(quad->vertices[3], engine::Vec3(2, 1, 0));
    EXPECT_EQ(quad->uv[3], engine::Vec2(1, 1));
}

TEST(TaskUtilsMeshTest, RingsRepairTheirCountsAndCloseExactly)
{
    const auto disc = TaskUtils::BuildCircle(0, 0, 0);
    // Zeros are replaced by usable values: 60 segments need 61 points on each of two rims, which
    // makes 122, and 6 indices per segment make 360.
    EXPECT_EQ(disc->vertices.size(), 122u);
    EXPECT_EQ(disc->triangles.size(), 360u);
    // Compared exactly, not nearly: the closing point must repeat the first without rounding
    // error, or the ring shows a seam.
    EXPECT_EQ(disc->vertices[0], disc->vertices[60]);
    EXPECT_NEAR(disc->vertices[0].y, -50.0f, 1e-4f);
    const auto ring = TaskUtils::BuildCircle(4, 10, 5);
    EXPECT_NEAR(ring->vertices[1].x, 15.0f, 1e-4f);
    // With 4 segments a rim has 5 points, so index 1 is on the outer rim (10 + 5) and index 6 is
    // the same point on the inner one.
    EXPECT_NEAR(ring->vertices[6].x, 10.0f, 1e-4f);
}

TEST(TaskUtilsMeshTest, RoundedQuadCountsAndRadii)
{
    engine::Mesh single;
    TaskUtils::BuildRoundedQuad(single, {0, 0, 200, 100}, true);
    // One centre and four arcs of 8 points make 33; the 32 triangles around the centre make 96
    // indices.
    EXPECT_EQ(single.vertices.size(), 33u);
    EXPECT_EQ(single.triangles.size(), 96u);
    // Percentage radius 0.5 of half the shorter side: 25 units; the left edge's first vertex
    // of the top-left arc lies 25 below the top.
    EXPECT_NEAR(single.vertices[1].x, -100.0f, 1e-3f);
    EXPECT_NEAR(single.vertices[1].y, 25.0f, 1e-3f);
    engine::Mesh both;
    TaskUtils::BuildRoundedQuad(both, {0, 0, 200, 100}, true, true, 0.5f, 0, 0, 0, 0, 1, 8, true, false,
                                true);
    EXPECT_EQ(both.vertices.size(), 66u);
    EXPECT_EQ(both.triangles.size(), 192u);
    // Absolute radii 80 on a 200 x 100 rectangle shrink to 50 (the side pairs exceed 100).
    engine::Mesh absolute;
    TaskUtils::BuildRoundedQuad(absolute, {0, 0, 200, 100}, true, false, 80.0f);
    // The top edge is at y 50, so radius 50 starts the arc at 0; an unshrunk 80 would start it at
    // -30.
    EXPECT_NEAR(absolute.vertices[1].y, 0.0f, 1e-3f);
}

class TaskUtilsQuadTest : public ScreenWorldTest
{
};

TEST_F(TaskUtilsQuadTest, QuadsShowWhiteWithoutATextureAndFallBackFromUnknownShaders)
{
    engine::LogCapture log;
    engine::Object* quad =
        TaskUtils::CreateSpriteQuadRounded(nullptr, {40, 20}, nullptr, "NoSuchShader", 0.0f);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Name(), "quadSprite");
    auto* renderer = quad->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material->shader, engine::ShaderKind::Default);
    EXPECT_EQ(renderer->material->mainTexture->GetPixel32(0, 0), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(renderer->mesh->vertices.size(), 4u);
    EXPECT_TRUE(log.Mentions("NoSuchShader"));

    engine::Object* rounded = TaskUtils::CreateSpriteQuadRounded(nullptr, {40, 20});
    EXPECT_EQ(rounded->GetComponent<engine::MeshRenderer>()->mesh->vertices.size(), 33u);
}

TEST_F(TaskUtilsQuadTest, RoundedMasksWriteDepthOnlyInFrontOfTheirObject)
{
    CustomMaskShape* mask = TaskUtils::CreateQuadRoundedMask({100, 50}, 0.5f, 4.0f);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetObject().Name(), "RoundedMask");
    auto* renderer = mask->ThisMeshFilter();
    EXPECT_EQ(renderer->material->shader, engine::ShaderKind::DepthMask);
    for (const engine::Vec3& vertex : renderer->mesh->vertices)
        EXPECT_EQ(vertex.z, -4.0f);
    EXPECT_EQ(mask->ThisBoxCollider(), nullptr);

    // Setting the fields builds nothing by itself; the collider is expected once ReshapeBounds has
    // run.
    mask->createBoxCollider = true;
    mask->anchor = static_cast<int>(TaskUtils::Anchor::LowerLeft);
    mask->ReshapeBounds({0, 0, 0}, {20, 10, 0});
    // The second vector is added to the size: 100 + 20 and 50 + 10.
    EXPECT_EQ(mask->size, engine::Vec2(120, 60));
    ASSERT_NE(mask->ThisBoxCollider(), nullptr);
    EXPECT_NEAR(mask->ThisBoxCollider()->size.x, 120.0f, 1e-3f);
}

} // namespace
} // namespace pelluvia::test
