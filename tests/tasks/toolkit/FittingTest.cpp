#include "tasks/toolkit/TaskUtils.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/ItemAnim.h"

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
    engine::Object& Area(engine::Vec2 size)
    {
        engine::Object& area = World().CreateObject("area");
        area.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0};
        return area;
    }
    engine::Object& Star()
    {
        engine::Object& star = World().CreateObject("star");
        star.AddComponent<engine::SlicedSprite>().dimensions = {40, 40};
        return star;
    }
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
    const Case cases[] = {{5, 2, 0, 3, 2}, {6, 0, 2, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        engine::Object& area = Area({600, 400});
        const std::vector<engine::Object*> stars = TaskUtils::CreatePrefabsInArea(
            Star(), nullptr, area, c.count, c.columns, c.rows, {4, 4}, 0.0f, false, {0, 0, 0});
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
            EXPECT_EQ(star.GetComponent<ItemAnim>()->startPosition, star.LocalPosition());
            // The collider keeps the template's proportions at the common scale.
            const engine::Vec3 box = star.GetComponent<engine::BoxCollider>()->size;
            EXPECT_FLOAT_EQ(box.x, box.y);
            EXPECT_FLOAT_EQ(star.GetComponent<engine::SlicedSprite>()->dimensions.x, box.x);
        }
    }
}

TEST_F(FittingTest, ObjectGridIsCentredAcrossWhenCellsAreWiderThanHigh)
{
    engine::Object& area = Area({100, 50});
    const std::vector<engine::Object*> cells = TaskUtils::CreateObjsGrid(2, 2, area, {0, 0}, 4, 1.0f);
    ASSERT_EQ(cells.size(), 4u);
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
        EXPECT_FALSE(collider->Enabled());
    }
}

} // namespace
} // namespace pelluvia::test
