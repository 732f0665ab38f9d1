#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using engine::Mesh;
using engine::RoundedQuadOptions;
using engine::Vec3;

// Extent of the outline along x and y between the first and the last point of a corner arc.
float CornerRadiusX(const Mesh& m, int firstOfArc, int m_)
{
    return std::abs(m.vertices[firstOfArc + m_ - 1].x - m.vertices[firstOfArc].x);
}

TEST(MeshTest, QuadHasTheDocumentedCornersUvAndTriangles)
{
    const auto quad = Mesh::Quad(2, 4);
    EXPECT_EQ(quad->vertices, (std::vector<Vec3>{{-1, -2, 0}, {-1, 2, 0}, {1, -2, 0}, {1, 2, 0}}));
    EXPECT_EQ(quad->triangles, (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(quad->uv[3], engine::Vec2(1, 1));
    EXPECT_EQ(quad->normals[0], Vec3(0, 0, -1)) << "faces the camera";
    Mesh::ResizeQuad(*quad, 10, 6);
    EXPECT_EQ(quad->vertices[3], Vec3(5, 3, 0));
    EXPECT_EQ(quad->GetBounds().Size(), Vec3(10, 6, 0));
    EXPECT_EQ(quad->uv[3], engine::Vec2(1, 1)) << "uv stay";
}

TEST(MeshTest, RingRepairsCountsAndClosesExactly)
{
    const auto ring = Mesh::Ring(0, 0, 0);
    EXPECT_EQ(ring->vertices.size(), 122u);
    EXPECT_EQ(ring->triangles.size(), 360u);
    EXPECT_EQ(ring->vertices[0], ring->vertices[60]);
    EXPECT_NEAR(ring->vertices[0].y, -50.0f, 1e-5f) << "starts straight below the centre";
    EXPECT_TRUE(ring->IsValid());
    const auto washer = Mesh::Ring(8, 10, 5);
    EXPECT_NEAR(washer->vertices[8 + 1 + 2].x, 10.0f, 1e-4f) << "inner point at 90 degrees";
    EXPECT_NEAR(washer->vertices[2].x, 15.0f, 1e-4f);
}

TEST(MeshTest, RoundedQuadCountsAndRadii)
{
    struct Case
    {
        const char* what;
        RoundedQuadOptions options;
        std::size_t vertices;
        std::size_t indexes;
        float radiusX; // of the top-left arc
        float radiusY;
    };
    RoundedQuadOptions single;
    single.rect = {0, 0, 200, 100};
    RoundedQuadOptions twoSided = single;
    twoSided.doubleSided = true;
    RoundedQuadOptions absolute = single;
    absolute.usePercentage = false;
    absolute.roundEdges = 80;
    RoundedQuadOptions chamfer = single;
    chamfer.cornerVertexCount = 1;
    const Case cases[] = {
        {"percentage, half of half the short side", single, 33, 96, 25, 25},
        {"double sided", twoSided, 66, 192, 25, 25},
        {"absolute radii scaled to fit the height", absolute, 33, 96, 50, 50},
        {"counts below 2 become chamfers", chamfer, 9, 24, 25, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh mesh;
        Mesh::BuildRoundedQuad(mesh, c.options);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.triangles.size(), c.indexes);
        EXPECT_TRUE(mesh.IsValid());
        const int m = std::max(c.options.cornerVertexCount, 2);
        EXPECT_NEAR(CornerRadiusX(mesh, 1, m), c.radiusX, 1e-3f);
        EXPECT_NEAR(std::abs(mesh.vertices[m].y - mesh.vertices[1].y), c.radiusY, 1e-3f);
    }
}

TEST(MeshTest, RoundedQuadCentredOrFromTheCorner)
{
    RoundedQuadOptions o;
    o.rect = {0, 0, 40, 20};
    Mesh corner, centred;
    Mesh::BuildRoundedQuad(corner, o);
    o.middleCenter = true;
    Mesh::BuildRoundedQuad(centred, o);
    EXPECT_EQ(corner.vertices[0], Vec3(20, 10, 0));
    EXPECT_EQ(centred.vertices[0], Vec3(0, 0, 0));
    EXPECT_EQ(centred.GetBounds().min, Vec3(-20, -10, 0));
    EXPECT_EQ(corner.GetBounds().max, Vec3(40, 20, 0));
    EXPECT_EQ(corner.uv[0], engine::Vec2(0.5f, 0.5f));
}

TEST(MeshTest, CylinderIsClosedAroundTheYAxis)
{
    const auto drum = Mesh::Cylinder(16, 0.5f, 2.0f);
    EXPECT_TRUE(drum->IsValid());
    EXPECT_EQ(drum->GetBounds().min.y, -1.0f);
    EXPECT_NEAR(drum->GetBounds().max.x, 0.5f, 1e-5f);
    EXPECT_EQ(drum->uv[0].x, 0.0f);
    EXPECT_EQ(drum->uv[2 * 16].x, 1.0f) << "a seam column closes the texture";
    const auto open = Mesh::Cylinder(16, 0.5f, 2.0f, false);
    EXPECT_EQ(open->triangles.size(), 16u * 6u);
}

TEST(MeshTest, IsValidCatchesBadIndexesAndArrayLengths)
{
    auto mesh = Mesh::Quad(1, 1);
    EXPECT_TRUE(mesh->IsValid());
    mesh->triangles.back() = 4;
    EXPECT_FALSE(mesh->IsValid());
    mesh->triangles.back() = 1;
    mesh->colors.pop_back();
    EXPECT_FALSE(mesh->IsValid());
}

} // namespace
