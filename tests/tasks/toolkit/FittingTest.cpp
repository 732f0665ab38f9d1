/*
 * Checks how TaskUtils fits items, cells, placeholders and text panels into an area, by comparing
 * their sizes and positions with hand-worked numbers. The area is an object whose BoxCollider
 * gives its size, and most of the builders return the created objects in order, parented to the
 * area or to a container under it. Positions are local to that parent and refer to centres, so the
 * expected values combine paddings with half sizes.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

class FittingTest : public ScreenWorldTest
{
protected:
    // The flat collider supplies the area's width and height; the depth is 0 because the layout
    // works in the plane.
    engine::Object& Area(engine::Vec2 size)
    {
        engine::Object& area = World().CreateObject("area");
        area.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0};
        return area;
    }
    // The template is a square sprite of 40 x 40 without a collider or an ItemAnim, so those found
    // on the copies were added by the builder.
    engine::Object& Star()
    {
        engine::Object& star = World().CreateObject("star");
        star.AddComponent<engine::SlicedSprite>().dimensions = {40, 40};
        return star;
    }
    // Counts grid lines: objects in one row share a y, those in one column an x. Rounding to whole
    // units keeps tiny float differences from being counted as extra lines.
    static std::set<float> Distinct(const std::vector<engine::Object*>& objs, bool rows)
    {
        std::set<float> values;
        for (const engine::Object* obj : objs)
            values.insert(std::round(rows ? obj->LocalPosition().y : obj->LocalPosition().x));
        return values;
    }
};

TEST_F(FittingTest, OneCountCompletesTheOtherInTemplateGrids)
{
    struct Case
    {
        int count, columns, rows;
        std::size_t expectedRows, expectedColumns;
    };
    // A count of 0 means "work it out". Five items in 2 columns need 3 rows, the last one partly
    // filled; six items in 2 rows need 3 columns.
    const Case cases[] = {{5, 2, 0, 3, 2}, {6, 0, 2, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        engine::Object& area = Area({600, 400});
        const std::vector<engine::Object*> stars = TaskUtils::CreatePrefabsInArea(
            Star(), nullptr, area, c.count, c.columns, c.rows, {4, 4}, 0.0f, false, {0, 0, 0});
        // Asserted because the loop below indexes the list up to the requested count.
        ASSERT_EQ(stars.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(Distinct(stars, true).size(), c.expectedRows);
        EXPECT_EQ(Distinct(stars, false).size(), c.expectedColumns);
        for (int i = 0; i < c.count; ++i)
        {
            const engine::Object& star = *stars[static_cast<std::size_t>(i)];
            EXPECT_EQ(star.Name(), "image_" + std::to_string(i));
            EXPECT_EQ(star.Parent(), &area);
            EXPECT_EQ(star.LocalPosition().z, -5.0f);
            EXPECT_EQ(star.GetComponent<ItemAnim>()->itemId, i);
            // The start position is the final place in the grid, not the template's.
            EXPECT_EQ(star.GetComponent<ItemAnim>()->startPosition, star.LocalPosition());
            // The collider keeps the template's proportions at the common scale.
            const engine::Vec3 box = star.GetComponent<engine::BoxCollider>()->size;
            // The template is square, so its proportions are kept exactly when both sides are
            // equal. The sprite must have the same width as the collider, or the touch area would
            // not match the picture.
            EXPECT_FLOAT_EQ(box.x, box.y);
            EXPECT_FLOAT_EQ(star.GetComponent<engine::SlicedSprite>()->dimensions.x, box.x);
        }
    }
}

TEST_F(FittingTest, AnswerCellGridsShapeTheirCells)
{
    struct Case
    {
        const char* name;
        engine::Vec2 area;
        int rows, columns;
        engine::Vec2 padding;
        TaskChooseAnswers::ItemType type;
        bool extendForText;
        engine::Vec2 cell;
        engine::Vec2 spacing{0, 0};
    };
    using T = TaskChooseAnswers::ItemType;
    // A square takes the shorter side, 300 of 300 x 600; extended for text it becomes a quarter
    // higher, 300 x 1.25 = 375. In the padding row, 9 on either side leaves 200 - 18 = 182, or 91
    // for each of two columns.
    const Case cases[] = {
        {"square extended for text", {300, 600}, 1, 1, {0, 0}, T::Square, true, {300, 375}},
        {"square", {300, 600}, 1, 1, {0, 0}, T::Square, false, {300, 300}},
        {"rect keeps both sides", {300, 600}, 1, 1, {0, 0}, T::Rect, false, {300, 600}},
        // 95 is above 90 % of a 100 wide column: the padding unit 9 is used instead.
        {"oversized padding", {200, 100}, 1, 2, {95, 0}, T::Rect, false, {91, 100}},
        // A spacing of exactly 90 % of a 100 wide column is kept: (300 - 2 x 90) / 3.
        {"spacing at the limit", {300, 100}, 1, 3, {0, 0}, T::Rect, false, {40, 100}, {90, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Object& area = Area(c.area);
        const std::vector<engine::Object*> cells =
            TaskUtils::CreateAreasGrid(c.rows, c.columns, area, c.padding, c.spacing, false, c.type,
                                       {1, 1, 1, 1}, nullptr, nullptr, c.extendForText);
        // One cell for each row and column pair. The size is then read from the first cell alone.
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.rows * c.columns));
        EXPECT_EQ(cells[0]->Name(), "CellArea_0");
        EXPECT_EQ(cells[0]->Parent()->Name(), "GridArea");
        const engine::Vec2 dims = cells[0]->GetComponent<engine::SlicedSprite>()->dimensions;
        EXPECT_NEAR(dims.x, c.cell.x, 1e-3f);
        EXPECT_NEAR(dims.y, c.cell.y, 1e-3f);
    }
}

TEST_F(FittingTest, PlaceholdersStackDownFromTheTopAsWideAsTheArea)
{
    engine::Object& parent = Area({300, 600});
    engine::Object& cellTemplate = Star();
    const std::vector<engine::Object*> cells =
        TaskUtils::CreateSquarePlaceholders(cellTemplate, 2, {0, 0}, parent, {300, 600}, {10, 20}, {0, 5},
                                            {1, 1, 1, 1}, TaskChooseAnswers::ItemType::Rect);
    // Both placeholders are indexed below, so a shorter list has to end the test here.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->Parent()->Name(), "AreaForPlaceholders");
    EXPECT_EQ(parent.Children().front()->Name(), "AreaForPlaceholders");
    // 280 wide, half as high; 20 from the top, then 5 apart.
    EXPECT_EQ(cells[0]->GetComponent<engine::SlicedSprite>()->dimensions, engine::Vec2(280, 140));
    // The width is 300 - 2 x 10 = 280 and the height 140. The first centre is 20 + 70 = 90 below
    // the top; the second lies a height and a gap further, 90 + 140 + 5 = 235.
    EXPECT_EQ(cells[0]->LocalPosition(), engine::Vec3(0, -90, -1));
    EXPECT_EQ(cells[1]->LocalPosition(), engine::Vec3(0, -235, -1));
}

TEST_F(FittingTest, TextPanelsStackDownEachHoldingItsText)
{
    engine::Object& parent = Area({400, 600});
    const std::vector<engine::Object*> panels = TaskUtils::CreateTextPanels(
        Star(), parent, {400, 600}, {20, 10}, {"In the beginning", "God created the heaven and the earth"},
        {1, 1, 1, 1});
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(parent.Children().front()->Name(), "AreaForTextPanels");
    for (std::size_t i = 0; i < panels.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(panels[i]->Name(), "CellArea_" + std::to_string(i));
        // The horizontal padding counts on both sides: 400 - 2 x 20 = 360.
        EXPECT_EQ(panels[i]->GetComponent<engine::SlicedSprite>()->dimensions.x, 360.0f);
        // Asserted because the next line dereferences the child. Its z of -1 places the text in
        // front of the panel.
        ASSERT_NE(panels[i]->FindChild("oTextUI"), nullptr);
        EXPECT_EQ(panels[i]->FindChild("oTextUI")->LocalPosition(), engine::Vec3(0, 0, -1));
    }
    // The heights depend on how the text is laid out, so they are read back and only the stacking
    // is checked against them.
    const float h0 = panels[0]->GetComponent<engine::SlicedSprite>()->dimensions.y;
    const float h1 = panels[1]->GetComponent<engine::SlicedSprite>()->dimensions.y;
    EXPECT_FLOAT_EQ(panels[0]->LocalPosition().y, -(10 + h0 / 2));
    // Down to the second centre: the top padding, the whole first panel, the same 10 as a gap,
    // then half of the second panel.
    EXPECT_FLOAT_EQ(panels[1]->LocalPosition().y, -(10 + h0 + 10 + h1 / 2));
}

TEST_F(FittingTest, ObjectGridIsCentredAcrossWhenCellsAreWiderThanHigh)
{
    engine::Object& area = Area({100, 50});
    const std::vector<engine::Object*> cells = TaskUtils::CreateObjsGrid(2, 2, area, {0, 0}, 4, 1.0f);
    ASSERT_EQ(cells.size(), 4u);
    // Two by two in 100 x 50 would allow cells of 50 x 25. The smaller side is used for both, so
    // the cells are 25 square and lie side by side around the centre, at 12.5 either way, instead
    // of spreading over the full width.
    const engine::Vec3 expected[] = {
        {-12.5f, 12.5f, -0.2f}, {12.5f, 12.5f, -0.2f}, {-12.5f, -12.5f, -0.2f}, {12.5f, -12.5f, -0.2f}};
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->Name(), "CellObj_" + std::to_string(i));
        EXPECT_EQ(cells[i]->Parent()->Name(), "GridArea");
        EXPECT_EQ(cells[i]->LocalPosition(), expected[i]);
        const auto* collider = cells[i]->GetComponent<engine::BoxCollider>();
        EXPECT_EQ(collider->size, engine::Vec3(25, 25, 0));
        // The colliders carry the cell size but start disabled, so a cell does not react to
        // touches until something enables it.
        EXPECT_FALSE(collider->Enabled());
    }
}

} // namespace
} // namespace pelluvia::test
