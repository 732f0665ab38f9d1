/*
 * Drives a 6 x 4 tile grid through a real world and physics system: rays are cast through Physics,
 * and a trigger box is stepped across the cells. SetUp fills the grid anew before each test, so a
 * test may refill it without touching the others. Expected points follow from the map's origin at
 * (10, 0) and the 2-unit cells: column c starts at x = 10 + 2c and row r at y = 2r.
 */
#include "engine/physics/TileMapCollider.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerTracker.h"

#include "tests/engine/physics/MessageRecorder.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::Ray;
using engine::Vec3;

// A 6 x 4 grid of 2-unit cells from (10, 0), bottom row first:
//   row 3  . . . . . .
//   row 2  . . . # . .
//   row 1  # # . # . .
//   row 0  # # # # # #
class TileMapColliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Object& map = world.CreateObject("Tiles");
        map.SetLocalPosition({10.0f, 0.0f, 0.0f});
        grid = &map.AddComponent<engine::TileMapCollider>();
        // Row-major, so the cell at column c, row r is entry 6r + c. Entry 9 is column 3 of row 1,
        // covering x 16..18 and y 2..4: the wall that the sideways rays meet.
        std::vector<std::uint8_t> solid = {1, 1, 1, 1, 1, 1, //
                                           1, 1, 0, 1, 0, 0, //
                                           0, 0, 0, 1, 0, 0, //
                                           0, 0, 0, 0, 0, 0};
        grid->SetCells(6, 4, std::move(solid), {2.0f, 2.0f});
    }

    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Physics& physics = world.GetOrAddSystem<engine::Physics>();
    engine::TileMapCollider* grid = nullptr;
};

TEST_F(TileMapColliderTest, RaysMeetTheFirstSolidCellFace)
{
    struct Case
    {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hits;
        Vec3 point;
        Vec3 normal;
    };
    const Vec3 down{0.0f, -1.0f, 0.0f};
    const Vec3 right{1.0f, 0.0f, 0.0f};
    const Vec3 left{-1.0f, 0.0f, 0.0f};
    // At x = 15 a falling ray is in column 2, solid in row 0 alone, so it lands at y = 2; from y =
    // 6 that is 4 units, which a limit of 3 misses. The ray from (11, 3) starts in a solid cell:
    // the run it starts in, x 10..14, gives no hit, and the first face reported is the wall's at x
    // = 16.
    for (const Case& c : {
             Case{"down onto the ground",
                  {{15.0f, 6.0f, 0.0f}, down},
                  10.0f,
                  true,
                  {15.0f, 2.0f, 0.0f},
                  {0, 1, 0}},
             Case{"down onto a raised cell",
                  {{17.0f, 7.0f, 0.0f}, down},
                  10.0f,
                  true,
                  {17.0f, 6.0f, 0.0f},
                  {0, 1, 0}},
             Case{"down, too short", {{15.0f, 6.0f, 0.0f}, down}, 3.0f, false, {}, {}},
             Case{"right into a wall",
                  {{15.0f, 3.0f, 0.0f}, right},
                  10.0f,
                  true,
                  {16.0f, 3.0f, 0.0f},
                  {-1, 0, 0}},
             Case{"left into a wall",
                  {{19.0f, 3.0f, 0.0f}, left},
                  10.0f,
                  true,
                  {18.0f, 3.0f, 0.0f},
                  {1, 0, 0}},
             Case{"over everything", {{5.0f, 7.5f, 0.0f}, right}, 30.0f, false, {}, {}},
             Case{"at any depth",
                  {{15.0f, 6.0f, -40.0f}, down},
                  10.0f,
                  true,
                  {15.0f, 2.0f, -40.0f},
                  {0, 1, 0}},
             Case{"from inside a run of cells",
                  {{11.0f, 3.0f, 0.0f}, right},
                  20.0f,
                  true,
                  {16.0f, 3.0f, 0.0f},
                  {-1, 0, 0}},
         })
    {
        SCOPED_TRACE(c.name);
        const auto hit = physics.Raycast(c.ray, c.maxDistance);
        // Leaves the test before an empty hit could be dereferenced below.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit->collider, grid);
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.point.z, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    }
}

TEST_F(TileMapColliderTest, AGridThatDoesNotMatchItsSizeIsEmpty)
{
    // Five values cannot fill 24 cells. Nothing of the grid from SetUp may remain either: the ray
    // below is the one that hits the ground there.
    grid->SetCells(6, 4, std::vector<std::uint8_t>(5, 1), {2.0f, 2.0f});
    EXPECT_EQ(grid->Width(), 0);
    EXPECT_FALSE(physics.Raycast({{15.0f, 6.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f));
    EXPECT_FALSE(grid->IsSolid(0, 0));
}

// A trigger inside the grid's bounds meets it only where it touches a solid cell.
TEST_F(TileMapColliderTest, TriggersOverlapOnlySolidCells)
{
    std::vector<std::string> journal;
    engine::Object& probe = world.CreateObject("Probe");
    probe.SetLocalPosition({21.0f, 5.0f, 0.0f});
    auto& box = probe.AddComponent<engine::BoxCollider>();
    box.size = {1.0f, 1.0f, 1.0f};
    box.isTrigger = true;
    probe.AddComponent<test::MessageRecorder>(journal);
    driver.Steps(2);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    // The first position put the box at y 4.5..5.5 in column 5, where row 2 is clear. Here it
    // reaches from y 1.5 to 2.5, half a unit into the solid bottom row.
    probe.SetLocalPosition({21.0f, 2.0f, 0.0f});
    driver.Steps(2);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "Probe:enter:Tiles");
}

} // namespace
