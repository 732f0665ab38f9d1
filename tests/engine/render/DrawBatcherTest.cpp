#include "engine/render/DrawBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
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

struct BatchCase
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

const BatchCase batchCases[] = {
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

class DrawBatcherTest : public testing::TestWithParam<BatchCase>
{
};

TEST_P(DrawBatcherTest, RegroupsOnlyWhereNoPixelCanChange)
{
    const BatchCase& c = GetParam();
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

std::string CaseName(const testing::TestParamInfo<BatchCase>& c)
{
    return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBatcherTest, testing::ValuesIn(batchCases), CaseName);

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

// Random passes of one batcher, reused as between frames: renderers of up to three states each
// (a text over glyph pages), boxes that often overlap or touch. Whatever is regrouped, each
// triangle keeps its state, a renderer's own triangles keep their order, and a renderer is
// drawn wholly before any later one whose box meets its own.
TEST(DrawBatcherItemsTest, RandomPassesKeepEveryOverlapInOrder)
{
    std::mt19937 random(7);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    DrawBatcher batcher;
    for (int pass = 0; pass < 3000; ++pass)
    {
        const int renderers = 2 + below(40);
        const int states = 1 + below(5);
        DrawList list;
        std::vector<DrawBatcher::Item> items;
        for (int r = 0; r < renderers; ++r)
        {
            const auto first = static_cast<std::uint32_t>(list.indices.size());
            const int parts = below(4) == 0 ? 1 + below(3) : 1;
            for (int part = 0; part < parts; ++part)
            {
                const auto state = static_cast<float>(below(states));
                const auto count = static_cast<std::uint32_t>(3 * (1 + below(3)));
                const auto at = static_cast<std::uint32_t>(list.indices.size());
                // The index tells the renderer and the triangle's place within it.
                for (std::uint32_t i = 0; i < count; ++i)
                    list.indices.push_back(static_cast<std::uint32_t>(r) * 1000 + at - first + i);
                if (!list.commands.empty() && list.commands.back().state.params.x == state)
                {
                    list.commands.back().indexCount += count;
                    continue;
                }
                DrawCommand c;
                c.state.params.x = state;
                c.firstIndex = at;
                c.indexCount = count;
                list.commands.push_back(c);
            }
            const Vec2 lo{static_cast<float>(below(100)), static_cast<float>(below(100))};
            const Vec2 hi = lo + Vec2(static_cast<float>(1 + below(30)), static_cast<float>(1 + below(30)));
            items.push_back({first, static_cast<std::uint32_t>(list.indices.size()) - first, lo, hi});
        }

        // Each index with the state it is drawn in, in drawing order.
        auto drawn = [](const DrawList& l)
        {
            std::vector<std::pair<std::uint32_t, float>> out;
            for (const DrawCommand& c : l.commands)
                for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
                    out.emplace_back(l.indices[i], c.state.params.x);
            return out;
        };
        const auto before = drawn(list);
        batcher.Regroup(list, items);
        const auto after = drawn(list);

        auto sorted = [](auto v)
        {
            std::sort(v.begin(), v.end());
            return v;
        };
        ASSERT_EQ(sorted(after), sorted(before)) << "pass " << pass << ": triangles or states changed";
        std::vector<int> firstAt(static_cast<std::size_t>(renderers), static_cast<int>(after.size()));
        std::vector<int> lastAt(static_cast<std::size_t>(renderers), -1);
        std::vector<std::uint32_t> previous(static_cast<std::size_t>(renderers), 0);
        for (int k = 0; k < static_cast<int>(after.size()); ++k)
        {
            const auto r = static_cast<std::size_t>(after[static_cast<std::size_t>(k)].first / 1000);
            const std::uint32_t place = after[static_cast<std::size_t>(k)].first % 1000;
            ASSERT_TRUE(lastAt[r] < 0 || place > previous[r]) << "pass " << pass << ": renderer " << r;
            previous[r] = place;
            firstAt[r] = std::min(firstAt[r], k);
            lastAt[r] = k;
        }
        for (std::size_t a = 0; a < items.size(); ++a)
            for (std::size_t b = a + 1; b < items.size(); ++b)
            {
                const bool meet = items[a].lo.x <= items[b].hi.x && items[b].lo.x <= items[a].hi.x &&
                                  items[a].lo.y <= items[b].hi.y && items[b].lo.y <= items[a].hi.y;
                ASSERT_FALSE(meet && lastAt[a] > firstAt[b])
                    << "pass " << pass << ": renderer " << b << " drawn under " << a;
            }
    }
}

} // namespace
