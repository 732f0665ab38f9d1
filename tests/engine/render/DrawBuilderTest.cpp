#include "engine/render/DrawBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace
{

using engine::Color32;
using engine::DrawBuilder;
using engine::DrawList;
using engine::DrawState;
using engine::Vec2;

// A mesh of five vertices and three triangles, under a turned, scaled and moved transform.
const std::vector<Vec2> points{{0.0f, 0.0f}, {10.5f, -2.25f}, {3.0f, 7.0f}, {-4.125f, 1.0f}, {0.1f, 0.3f}};
const std::vector<Vec2> uvs{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {0.25f, 0.75f}};
const std::vector<unsigned> corners{0, 1, 2, 0, 2, 3, 3, 4, 1};

engine::Mat4 Transform()
{
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), engine::Vec3(12.3f, -4.5f, 7.0f));
    m = glm::rotate(m, 0.7f, engine::Vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, engine::Vec3(1.3f, 0.8f, 1.0f));
}

// Two meshes drawn one vertex and triangle at a time, the second in another state when asked.
DrawList OneByOne(bool secondStateDiffers)
{
    DrawList list;
    DrawBuilder out(list);
    out.SetLocalToWorld(Transform());
    for (int mesh = 0; mesh < 2; ++mesh)
    {
        DrawState state;
        if (mesh == 1 && secondStateDiffers) state.blend = engine::BlendMode::Additive;
        out.SetState(state);
        const std::uint32_t first = out.NextVertex();
        for (std::size_t i = 0; i < points.size(); ++i)
            out.Vertex({points[i], 0.0f}, uvs[i], uvs[i], Color32{10, 20, 30, 40});
        for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
            out.Triangle(first + corners[t], first + corners[t + 1], first + corners[t + 2]);
    }
    return list;
}

DrawList AtOnce(bool secondStateDiffers)
{
    DrawList list;
    DrawBuilder out(list);
    out.SetLocalToWorld(Transform());
    for (int mesh = 0; mesh < 2; ++mesh)
    {
        DrawState state;
        if (mesh == 1 && secondStateDiffers) state.blend = engine::BlendMode::Additive;
        out.SetState(state);
        out.Triangles(out.Vertices(points, uvs, Color32{10, 20, 30, 40}), corners);
    }
    return list;
}

// Meshes added whole give the very list (bit for bit, commands joined or not) that vertex by
// vertex and triangle by triangle gives.
TEST(DrawBuilderTest, WholeMeshesBuildTheListOfSingleVerticesAndTriangles)
{
    for (const bool differs : {false, true})
    {
        SCOPED_TRACE(differs);
        const DrawList expected = OneByOne(differs);
        EXPECT_EQ(AtOnce(differs), expected);
        EXPECT_EQ(expected.commands.size(), differs ? 2u : 1u);
    }
}

} // namespace
