/*
 * Checks the 2D physics queries against colliders placed in a fresh world: point overlaps, rays
 * within the plane, and 3D rays that meet the colliders at their depth. Tests place objects,
 * attach box, circle or polygon colliders, and query Physics2D or the collider itself. Expected
 * values follow from the position, rotation, scale and offset given in each test. Where several
 * colliders qualify, the tests also fix which one wins.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider2D.h"

#include "tests/engine/physics/PlaceObject.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::Object;
using engine::Vec2;
using engine::Vec3;

using test::physicsTolerance;
using test::Place;

engine::BoxCollider2D& AddBox(Object& object, Vec2 size, Vec2 offset = Vec2(0.0f))
{
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.offset = offset;
    return box;
}

// Keeps the order of the query's result, so comparing names also checks the sorting.
std::vector<std::string> Names(const std::vector<engine::Collider2D*>& colliders)
{
    std::vector<std::string> names;
    names.reserve(colliders.size());
    for (const auto* c : colliders)
        names.push_back(c->GetObject().Name());
    return names;
}

class Physics2DTest : public ::testing::Test
{
protected:
    // The driver must be declared first: the two references below it are bound to the world it
    // holds.
    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Physics2D& physics = world.GetOrAddSystem<engine::Physics2D>();
};

TEST_F(Physics2DTest, OverlapPointPicksTheNearestInDepth)
{
    // Smaller z is nearer, and colliders at equal depth come in the order they were created. The
    // objects are made in a different order from their depth, so creation order alone would not
    // give the expected lists.
    AddBox(Place(world, "back", {0, 0, 0}), {4, 4});
    Place(world, "middle", {1, 0, -1}).AddComponent<engine::CircleCollider2D>().radius = 1.5f;
    AddBox(Place(world, "front", {0, 0, -2}), {1, 1});
    AddBox(Place(world, "same depth as back, later", {0, 0, 0}), {4, 4});

    struct Case
    {
        Vec2 point;
        std::vector<std::string> expected;
    };
    // At (0.2, 0.2) the circle counts too, being centered at x 1 with radius 1.5. At (1.9, 1.9)
    // the point is about 2.1 from that center and so outside, yet within the 2 units the large
    // boxes reach.
    const Case cases[] = {
        {{0.2f, 0.2f}, {"front", "middle", "back", "same depth as back, later"}},
        {{2.4f, 0.0f}, {"middle"}}, // beyond the boxes, inside the circle
        {{1.9f, 1.9f}, {"back", "same depth as back, later"}},
        {{5.0f, 0.0f}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(Names(physics.OverlapPointAll(c.point)), c.expected);
        // The single query must agree with the front of the full list, and return null where the
        // list is empty.
        engine::Collider2D* first = physics.OverlapPoint(c.point);
        if (c.expected.empty())
            EXPECT_EQ(first, nullptr);
        else if (first)
            EXPECT_EQ(first->GetObject().Name(), c.expected.front());
        else
            ADD_FAILURE() << "no collider found";
    }
}

TEST_F(Physics2DTest, ShapesFollowTheirTransform)
{
    enum class Shape
    {
        Box,    // 2 x 1
        Circle, // radius 1
        LShape, // a 2 x 2 square without its upper-right quarter
    };
    struct Case
    {
        const char* name;
        Shape shape;
        Vec2 offset;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        Vec2 point;
        bool inside;
    };
    // Offset box: its center is at x 1.5, so it spans 0.5 to 2.5 and holds 2.4 but not 0.4. Turned
    // box: 1 wide and 2 tall, which swaps the answers for the two points tried. Stretched circle:
    // an ellipse reaching 2 along x but still 1 along y. Turned L: local (0.5, 1.5) lands on (9.5,
    // -1.5). With a y scale of 0 the box has no area, so even its center is outside.
    const Case cases[] = {
        {"box with offset", Shape::Box, {0.5f, 0}, {1, 1, 0}, {}, {1, 1, 1}, {2.4f, 1.4f}, true},
        {"box with offset, where it was without",
         Shape::Box,
         {0.5f, 0},
         {1, 1, 0},
         {},
         {1, 1, 1},
         {0.4f, 1.0f},
         false},
        {"box edge", Shape::Box, {}, {}, {}, {1, 1, 1}, {1.0f, 0.0f}, true},
        {"box turned 90 degrees", Shape::Box, {}, {}, {0, 0, 90}, {1, 1, 1}, {-0.3f, 0.9f}, true},
        {"box turned 90 degrees, beside", Shape::Box, {}, {}, {0, 0, 90}, {1, 1, 1}, {0.9f, 0.3f}, false},
        {"box stretched", Shape::Box, {}, {0, 0, 5}, {}, {3, 1, 1}, {2.9f, 0.0f}, true},
        {"circle stretched", Shape::Circle, {}, {}, {}, {2, 1, 1}, {1.9f, 0.0f}, true},
        {"circle stretched, beside", Shape::Circle, {}, {}, {}, {2, 1, 1}, {0.0f, 1.1f}, false},
        {"L shape", Shape::LShape, {}, {}, {}, {1, 1, 1}, {0.5f, 1.5f}, true},
        {"L shape notch", Shape::LShape, {}, {}, {}, {1, 1, 1}, {1.5f, 1.5f}, false},
        {"L shape turned and moved",
         Shape::LShape,
         {},
         {10, 0, 0},
         {0, 0, 180},
         {1, 1, 1},
         {9.5f, -1.5f},
         true},
        {"box flattened by scale", Shape::Box, {}, {}, {}, {1, 0, 1}, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object& object = Place(world, c.name, c.position, c.euler, c.scale);
        engine::Collider2D* collider = nullptr;
        switch (c.shape)
        {
        case Shape::Box:
            collider = &AddBox(object, {2, 1});
            break;
        case Shape::Circle:
            object.AddComponent<engine::CircleCollider2D>().radius = 1.0f;
            // Fetched through the base type, which also shows that a lookup by Collider2D finds a
            // circle.
            collider = object.GetComponent<engine::Collider2D>();
            break;
        case Shape::LShape:
        {
            auto& polygon = object.AddComponent<engine::PolygonCollider2D>();
            polygon.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
            collider = &polygon;
            break;
        }
        }
        // Set after the collider was added, so queries have to use the current offset and not one
        // taken at creation.
        collider->offset = c.offset;
        EXPECT_EQ(collider->OverlapPoint(c.point), c.inside);
        // Asks the whole world the same question. This works as a comparison because the row's
        // object is the only one with a collider.
        EXPECT_EQ(physics.OverlapPoint(c.point) == collider, c.inside);
        // Removed at once rather than at the end of a frame, since no frame is stepped here and
        // the next row's query would still find it.
        world.DestroyImmediate(object);
    }
}

TEST_F(Physics2DTest, PolygonBoundsFollowTheTransform)
{
    Object& object = Place(world, "canvas", {1, 2, -3}, {0, 0, 90}, {2, 1, 1});
    auto& polygon = object.AddComponent<engine::PolygonCollider2D>();
    polygon.points = {{0, 0}, {2, 0}, {2, 1}, {0, 3}};
    // The offset is in local units and is added before the scale: x 0..2 becomes 1..3 and then
    // 2..6. Added after the scale it would give 1..5 instead.
    polygon.offset = {1, 0};
    // Local x 1..3 (scaled 2..6) turns onto world +y; local y 0..3 onto world -x.
    const engine::Bounds bounds = polygon.Bounds();
    // The turn maps (x, y) to (-y, x), then the position (1, 2) is added: x runs from -3 + 1 to 0
    // + 1, and y from 2 + 2 to 6 + 2.
    EXPECT_NEAR(bounds.Min().x, 1 - 3, physicsTolerance);
    EXPECT_NEAR(bounds.Max().x, 1, physicsTolerance);
    EXPECT_NEAR(bounds.Min().y, 2 + 2, physicsTolerance);
    EXPECT_NEAR(bounds.Max().y, 2 + 6, physicsTolerance);
    EXPECT_NEAR(bounds.center.z, -3, physicsTolerance);
    // A 2D collider has no thickness, so its bounds are flat at the object's depth.
    EXPECT_EQ(bounds.size.z, 0.0f);
}

TEST_F(Physics2DTest, RaycastWithZeroDirectionIsAPointQuery)
{
    // The boxes span x -1 to 1 and -0.5 to 1.5. The four points below thus lie in both, in the
    // back one, in the front one and in neither.
    AddBox(Place(world, "back", {0, 0, 1}), {2, 2});
    AddBox(Place(world, "front", {0.5f, 0, -1}), {2, 2});
    for (const Vec2 point : {Vec2(0.2f, 0.0f), Vec2(-0.8f, 0.0f), Vec2(1.4f, 0.5f), Vec2(3.0f, 0.0f)})
    {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        const auto hit = physics.Raycast(point, Vec2(0.0f));
        engine::Collider2D* overlap = physics.OverlapPoint(point);
        ASSERT_EQ(hit.has_value(), overlap != nullptr);
        if (!hit) continue;
        // Where both boxes hold the point, the ray query must choose by depth just as OverlapPoint
        // does.
        EXPECT_EQ(hit->collider, overlap);
        EXPECT_EQ(hit->distance, 0.0f);
        EXPECT_EQ(hit->normal, Vec2(0.0f));
    }
}

TEST_F(Physics2DTest, RaycastFindsTheFirstEdgeCrossed)
{
    AddBox(Place(world, "box", {5, 0, 0}, {0, 0, 90}), {2, 4}); // turned: 4 wide, 2 tall
    Place(world, "circle", {-5, 0, 0}).AddComponent<engine::CircleCollider2D>().radius = 1.0f;

    // The direction has length 3, yet the distance is in world units: the box begins at x 5 - 2 =
    // 3, so the answer is 3 and not 1.
    auto hit = physics.Raycast({0, 0}, {3, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "box");
    EXPECT_NEAR(hit->distance, 3.0f, physicsTolerance);
    EXPECT_NEAR(hit->normal.x, -1.0f, physicsTolerance);
    EXPECT_NEAR(hit->normal.y, 0.0f, physicsTolerance);

    // At height 0.6 the unit circle is 0.8 wide to each side of its center, as 0.6² + 0.8² = 1.
    // The ray meets it at x -4.2, and the normal there points from the center to the hit.
    hit = physics.Raycast({0, 0.6f}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "circle");
    EXPECT_NEAR(hit->distance, 5.0f - 0.8f, physicsTolerance);
    EXPECT_NEAR(hit->normal.x, 0.8f, physicsTolerance);
    EXPECT_NEAR(hit->normal.y, 0.6f, physicsTolerance);

    // The limit ends the ray just short of the box at distance 3.
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2.9f));
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, 1}));
}

TEST_F(Physics2DTest, RayIntersectionMeetsEachColliderInItsPlane)
{
    // The farther box is created first, so picking the first match would give the wrong name.
    AddBox(Place(world, "far", {0, 0, 4}), {2, 2});
    AddBox(Place(world, "near but aside", {3, 0, 1}), {2, 2});
    AddBox(Place(world, "near", {0, 0, 2}), {2, 2});
    Object& solid = Place(world, "solid", {0, 0, 0});
    solid.AddComponent<engine::BoxCollider>();

    // Starts at z -10, so the near box at z 2 is 12 away, and a limit of 11 stops before it. The
    // solid box at z 0 lies in front of both but is a 3D collider, which this query passes over.
    const engine::Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = physics.GetRayIntersection(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "near");
    EXPECT_NEAR(hit->distance, 12.0f, physicsTolerance);
    EXPECT_FALSE(physics.GetRayIntersection(ray, 11.0f));

    // An oblique ray reaches the aside box in its own plane.
    const engine::Ray oblique{{0, 0, -10}, glm::normalize(Vec3(3, 0, 11))};
    hit = physics.GetRayIntersection(oblique);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "near but aside");
    EXPECT_NEAR(hit->point.x, 3.0f, physicsTolerance);

    // The two worlds stay apart: the 3D query sees only the 3D box.
    const auto hit3D = world.GetOrAddSystem<engine::Physics>().RaycastAll(ray);
    ASSERT_EQ(hit3D.size(), 1u);
    EXPECT_EQ(hit3D.front().object->Name(), "solid");
}

TEST_F(Physics2DTest, QueriesSkipMaskedDisabledAndTriggerColliders)
{
    // The front box covers the back one at the tested point, so whatever hides it from the query
    // shows up as the name "back".
    Object& front = Place(world, "front", {0, 0, -1});
    auto& frontBox = AddBox(front, {2, 2});
    AddBox(Place(world, "back", {0, 0, 0}), {2, 2});
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; what they change
        // is passed in.
        void (*setUp)(engine::Physics2D&, Object&, engine::BoxCollider2D&);
        std::uint32_t mask;
        const char* expected;
    };
    const Case cases[] = {
        {"all on", [](engine::Physics2D&, Object&, engine::BoxCollider2D&) {}, engine::LayerMask::All,
         "front"},
        {"front on another layer",
         [](engine::Physics2D&, Object& o, engine::BoxCollider2D&) { o.SetLayer(5); },
         engine::LayerMask::Of(0), "back"},
        {"front disabled", [](engine::Physics2D&, Object&, engine::BoxCollider2D& b) { b.SetEnabled(false); },
         engine::LayerMask::All, "back"},
        {"front inactive", [](engine::Physics2D&, Object& o, engine::BoxCollider2D&) { o.SetActive(false); },
         engine::LayerMask::All, "back"},
        {"front a trigger, triggers off",
         [](engine::Physics2D& p, Object&, engine::BoxCollider2D& b)
         {
             b.isTrigger = true;
             p.queriesHitTriggers = false;
         },
         engine::LayerMask::All, "back"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rows alter the shared front box and the physics settings, so the end of the loop puts
        // back everything a row may touch. A new row that changes something else needs its own
        // reset there.
        c.setUp(physics, front, frontBox);
        engine::Collider2D* found = physics.OverlapPoint({0, 0}, c.mask);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetObject().Name(), c.expected);
        // back to all on
        front.SetLayer(0);
        frontBox.SetEnabled(true);
        front.SetActive(true);
        frontBox.isTrigger = false;
        physics.queriesHitTriggers = true;
    }
}

} // namespace
