#include "engine/render/DrawBatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::DrawBatcher;
using engine::DrawCommand;
using engine::DrawList;
using engine::Vec2;

// One renderer of the case: its state (told apart by params.x) and its box; each draws one
// quad, whose six indices carry the renderer's number so the new order can be read back.
struct Drawn
{
    int state;
    Vec2 lo;
    Vec2 hi;
};

struct Case
{
    const char* name;
    std::vector<Drawn> drawn;
    // The renderers' numbers per command after regrouping, in drawing order.
    std::vector<std::vector<int>> runs;
};

// Builds the list as DrawBuilder would (consecutive equal states share a command), after one
// mask command whose indices come first and must stay where they are.
DrawList Build(const std::vector<Drawn>& drawn, std::vector<DrawBatcher::Item>& items)
{
    DrawList list;
    DrawCommand mask;
    mask.state.shader = engine::ShaderKind::DepthMask;
    mask.indexCount = 3;
    list.indices = {900, 901, 902};
    list.maskCommands.push_back(mask);
    for (std::size_t i = 0; i < drawn.size(); ++i)
    {
        const auto first = static_cast<std::uint32_t>(list.indices.size());
        list.indices.insert(list.indices.end(), 6, static_cast<std::uint32_t>(i));
        items.push_back({first, 6, drawn[i].lo, drawn[i].hi});
        const float param = static_cast<float>(drawn[i].state);
        if (!list.commands.empty() && list.commands.back().state.params.x == param)
        {
            list.commands.back().indexCount += 6;
            continue;
        }
        DrawCommand c;
        c.state.params.x = param;
        c.firstIndex = first;
        c.indexCount = 6;
        list.commands.push_back(c);
    }
    return list;
}

// The renderers' numbers per command, read from the indices.
std::vector<std::vector<int>> Runs(const DrawList& list)
{
    std::vector<std::vector<int>> runs;
    for (const DrawCommand& c : list.commands)
    {
        std::vector<int> run;
        for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6)
            run.push_back(static_cast<int>(list.indices[i]));
        runs.push_back(run);
    }
    return runs;
}

const Case cases[] = {
    {"AStateComesBackPastWhatItDoesNotTouch",
     {{1, {0, 0}, {10, 10}}, {2, {20, 0}, {30, 10}}, {1, {40, 0}, {50, 10}}},
     {{0, 2}, {1}}},
    {"OverlapKeepsTheOrder",
     {{1, {0, 0}, {10, 10}}, {2, {20, 0}, {30, 10}}, {1, {25, 5}, {35, 15}}},
     {{0}, {1}, {2}}},
    {"TouchingEdgesCountAsOverlap",
     {{1, {0, 0}, {10, 10}}, {2, {20, 0}, {30, 10}}, {1, {30, 10}, {40, 20}}},
     {{0}, {1}, {2}}},
    {"OverlapWithItsOwnRunIsNoObstacle",
     {{1, {0, 0}, {10, 10}}, {2, {20, 0}, {30, 10}}, {1, {5, 5}, {15, 15}}},
     {{0, 2}, {1}}},
    {"InterleavedStatesGatherIntoTwoRuns",
     {{1, {0, 0}, {10, 10}},
      {2, {0, 20}, {10, 30}},
      {1, {20, 0}, {30, 10}},
      {2, {20, 20}, {30, 30}},
      {1, {40, 0}, {50, 10}}},
     {{0, 2, 4}, {1, 3}}},
    {"ARunBehindAnOverlapIsNotReached",
     {{1, {0, 0}, {10, 10}}, {2, {20, 0}, {30, 10}}, {3, {40, 0}, {50, 10}}, {1, {45, 5}, {55, 15}}},
     {{0}, {1}, {2}, {3}}},
};

class DrawBatcherTest : public testing::TestWithParam<Case>
{
};

TEST_P(DrawBatcherTest, RegroupsOnlyWhereNoPixelCanChange)
{
    const Case& c = GetParam();
    std::vector<DrawBatcher::Item> items;
    DrawList list = Build(c.drawn, items);
    const std::size_t indexCount = list.indices.size();
    DrawBatcher batcher;
    batcher.Regroup(list, items);
    EXPECT_EQ(Runs(list), c.runs);
    ASSERT_EQ(list.indices.size(), indexCount);
    EXPECT_EQ(list.indices[0], 900u) << "the mask's indices stay in front";
    EXPECT_EQ(list.maskCommands.size(), 1u);
    for (std::size_t r = 0; r < list.commands.size(); ++r)
    {
        const int first = c.runs[r].front();
        EXPECT_EQ(list.commands[r].state.params.x, static_cast<float>(c.drawn[first].state));
    }
}

std::string CaseName(const testing::TestParamInfo<Case>& c)
{
    return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBatcherTest, testing::ValuesIn(cases), CaseName);

TEST(DrawBatcherItemsTest, ARendererAcrossTwoStatesKeepsItsOrderAndMismatchedItemsChangeNothing)
{
    // A text over two glyph pages: one renderer whose quads fall under two commands. Its pages
    // keep their order; a renderer of the first page's state elsewhere joins that page.
    std::vector<DrawBatcher::Item> items;
    DrawList list = Build({{1, {0, 0}, {10, 10}}, {2, {0, 0}, {10, 10}}, {1, {50, 0}, {60, 10}}}, items);
    std::vector<DrawBatcher::Item> text = {{items[0].firstIndex, 12, {0, 0}, {10, 10}}, items[2]};
    DrawBatcher batcher;
    DrawList regrouped = list;
    batcher.Regroup(regrouped, text);
    EXPECT_EQ(Runs(regrouped), (std::vector<std::vector<int>>{{0, 2}, {1}}));

    // Items that leave indices of the pass uncovered: the list stays as it was built.
    DrawList untouched = list;
    const std::vector<DrawBatcher::Item> partial = {items[0], items[2]};
    batcher.Regroup(untouched, partial);
    EXPECT_EQ(untouched, list);
}

} // namespace
