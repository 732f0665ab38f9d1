#include "engine/render/ScissorCull.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace
{

using engine::DrawCommand;
using engine::DrawList;
using engine::RectInt;
using engine::ScissorCull;
using engine::Vec2;
using CullRun = ScissorCull::Run;

// A 100 x 100 viewport seen by an orthographic camera at one unit per pixel, origin at its
// lower-left corner.
const RectInt viewport{0, 0, 100, 100};
const engine::Mat4 camera = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, -10.0f, 10.0f);

// Appends a rectangle from `lo` to `hi` as two triangles at depth `z`.
void Quad(DrawList& list, Vec2 lo, Vec2 hi, float z = 0.0f)
{
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    for (const Vec2 corner : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}})
        list.vertices.push_back({{corner.x, corner.y, z}});
    for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        list.indices.push_back(first + i);
}

// Quads of ten pixels along the bottom row, x = 0, 10, ..., 90, in one command.
DrawList Row()
{
    DrawList list;
    for (int i = 0; i < 10; ++i)
        Quad(list, {10.0f * i, 0.0f}, {10.0f * i + 10.0f, 10.0f});
    return list;
}

DrawCommand All(const DrawList& list)
{
    return {{}, 0, static_cast<std::uint32_t>(list.indices.size())};
}

struct CullCase
{
    const char* name;
    RectInt scissor;
    std::vector<CullRun> runs;
};

class ScissorCullRows : public ::testing::TestWithParam<CullCase>
{
};

TEST_P(ScissorCullRows, KeepsTheRectanglesThatMayTouchTheScissorInOrder)
{
    const DrawList list = Row();
    ScissorCull cull;
    cull.Begin(list, camera, viewport, GetParam().scissor);
    EXPECT_EQ(cull.Runs(All(list), list), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Scissors, ScissorCullRows,
    ::testing::Values(CullCase{"TheWholeViewportDrawsTheCommandWhole", viewport, {{0, 60}}},
                      CullCase{"AScissorAboveTheRowDrawsNothing", {0, 50, 100, 50}, {}},
                      CullCase{"AnEmptyScissorDrawsNothing", {40, 0, 0, 10}, {}},
                      // x 35..45 lies over the quads at 30 and 40; the next ones stand five pixels away.
                      CullCase{"AScissorOverTwoQuadsKeepsThoseTwo", {35, 0, 10, 5}, {{18, 12}}},
                      CullCase{"AScissorInsideOneQuadKeepsThatQuad", {63, 3, 4, 4}, {{36, 6}}},
                      CullCase{"AStripAlongTheRowKeepsItWholeAsOneRun", {0, 0, 100, 1}, {{0, 60}}}),
    [](const ::testing::TestParamInfo<CullCase>& tested) { return std::string(tested.param.name); });

// A command cut into rectangles is kept or left out by whole pairs of triangles, and two kept
// runs with a gap between them stay apart.
TEST(ScissorCullTest, RunsStartAtRectanglesAndLeaveOutTheGapsBetween)
{
    DrawList list;
    Quad(list, {0, 0}, {10, 10});
    Quad(list, {45, 45}, {55, 55});
    Quad(list, {90, 0}, {100, 10});
    ScissorCull cull;
    // A strip along the bottom, over the first and last quads only.
    cull.Begin(list, camera, viewport, {0, 0, 100, 5});
    EXPECT_EQ(cull.Runs(All(list), list), (std::vector<CullRun>{{0, 6}, {12, 6}}));
    cull.Begin(list, camera, viewport, {2, 2, 4, 4});
    EXPECT_EQ(cull.Runs(All(list), list), (std::vector<CullRun>{{0, 6}}));
    // The command may start anywhere in the list; its runs are indices into the whole list.
    const DrawCommand lastTwo{{}, 6, 12};
    cull.Begin(list, camera, viewport, {92, 2, 4, 4});
    EXPECT_EQ(cull.Runs(lastTwo, list), (std::vector<CullRun>{{12, 6}}));
}

// Triangles that are not pairs are taken one by one; a vertex the camera cannot place (behind
// a perspective camera) keeps its triangle, which the driver clips itself.
TEST(ScissorCullTest, SingleTrianglesAndUnplaceableVerticesAreHandledAlone)
{
    DrawList list;
    list.vertices = {{{0, 0, 0}}, {{10, 0, 0}}, {{0, 10, 0}}, {{80, 80, 0}}, {{90, 80, 0}}, {{80, 90, 0}}};
    list.indices = {0, 1, 2, 3, 4, 5, 0, 1, 2};
    ScissorCull cull;
    cull.Begin(list, camera, viewport, {82, 82, 3, 3});
    EXPECT_EQ(cull.Runs(All(list), list), (std::vector<CullRun>{{3, 3}}));

    const engine::Mat4 perspective =
        glm::perspective(1.0f, 1.0f, 0.1f, 100.0f) *
        glm::lookAt(glm::vec3(50, 50, 10), glm::vec3(50, 50, 0), glm::vec3(0, 1, 0));
    DrawList behind;
    behind.vertices = {{{0, 0, 20}},    {{10, 0, 0}},    {{0, 10, 0}},
                       {{-50, -50, 0}}, {{-40, -50, 0}}, {{-50, -40, 0}}};
    behind.indices = {0, 1, 2, 3, 4, 5, 3, 4, 5};
    cull.Begin(behind, perspective, viewport, {45, 45, 10, 10});
    EXPECT_EQ(cull.Runs(All(behind), behind), (std::vector<CullRun>{{0, 3}}));
}

} // namespace
