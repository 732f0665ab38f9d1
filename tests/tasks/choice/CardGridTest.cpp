#include "tasks/choice/CardGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

// The grid that shows the items largest, a fuller grid among equally large ones.
TEST(CardGridTest, LargestCellsShowTheItemsLargest)
{
    const struct Case
    {
        const char* what;
        engine::Vec2 area, item;
        int count;
        engine::Vec2 grid;
    } cases[] = {
        // One column would give each picture a third of the height; two by two gives each half.
        {"three pictures in a portrait area", {684, 740}, {100, 110}, 3, {2, 2}},
        {"three pictures in a landscape area", {1280, 480}, {100, 110}, 3, {3, 1}},
        {"five squares in a landscape area", {1280, 560}, {100, 100}, 5, {3, 2}},
        {"four squares in a square area", {600, 600}, {100, 100}, 4, {2, 2}},
        {"no items", {600, 600}, {100, 100}, 0, {1, 1}},
        {"an item without a size", {600, 600}, {0, 100}, 4, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CardGrid::LargestCells(c.area, c.item, c.count), c.grid);
    }
}

} // namespace
} // namespace pelluvia::test
