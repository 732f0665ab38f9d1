/*
 * Checks ray queries and collider shapes by building small scenes and comparing the results with
 * values worked out by hand. Objects are placed, given a collider, and then queried directly. The
 * frame driver is never stepped here, so a query has to see transforms, fields and destroyed
 * objects as they stand at the moment of the call. Two of the case tables reuse one world and
 * destroy each case's objects before the next. The `ColliderTest` tests look at the colliders
 * themselves: their world bounds, and a mesh collider's answer to malformed input.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include "tests/engine/physics/PlaceObject.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::Object;
using engine::Ray;
using engine::Vec2;
using engine::Vec3;

using test::physicsTolerance;
using test::Place;

// Compares axis by axis with non-fatal checks, so a wrong vector reports each axis that is off and
// the test carries on. The tolerance applies per axis, not to the length of the difference.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = physicsTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Several tests pass a depth of 0 to get a flat box with one known depth: {1, 1, 0} at z = 2 is
// met by the camera ray at exactly 12. The returned reference lets a caller set further fields,
// such as `isTrigger`, in the same statement.
engine::BoxCollider& AddBox(Object& object, Vec3 size, Vec3 center = Vec3(0.0f))
{
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = center;
    return box;
}

// The mesh check is an EXPECT because the ASSERT macros leave the function with a plain `return`,
// which does not compile where a reference must be returned.
engine::MeshCollider& AddQuad(Object& object, Vec2 size)
{
    auto& mesh = object.AddComponent<engine::MeshCollider>();
    EXPECT_TRUE(mesh.SetMesh(engine::TriangleMesh::Quad(size)));
    return mesh;
}

// Starts at z = -10 and runs along +z, so a flat surface facing it at depth z is hit at distance z
// + 10. The expected distances and limits of the tests that use it follow from that sum.
const Ray ForwardFromCamera{{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}};

// GoogleTest builds a new fixture for each test, so objects left behind and settings such as
// `queriesHitTriggers` do not reach the next test.
class PhysicsTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order: `world` binds to the driver's world and
    // `physics` is fetched through `world`, so neither may move above what it uses.
    test::FrameDriver driver;
    engine::World& world = driver.world;
    engine::Physics& physics = world.GetOrAddSystem<engine::Physics>();
};

TEST_F(PhysicsTest, RaycastAllListsHitsNearestFirst)
{
    // The creation order differs from the depth order, so a result that merely kept creation order
    // would fail. Mesh, box and sphere are mixed to show that one sorted list covers the three
    // shapes.
    AddQuad(Place(world, "far", {0, 0, 3}), {1, 1});
    AddQuad(Place(world, "near", {0, 0, 1}), {1, 1});
    AddBox(Place(world, "middle", {0, 0, 2}), {1, 1, 0});
    // The object stays at the origin; only the collider's own centre puts the sphere at z = 10.
    world.CreateObject("sphere").AddComponent<engine::SphereCollider>().center = {0, 0, 10};

    const auto hit = physics.Raycast(ForwardFromCamera);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "near");
    EXPECT_EQ(hit->collider, hit->object->GetComponent<engine::MeshCollider>());
    EXPECT_NEAR(hit->distance, 11.0f, physicsTolerance);

    auto names = [](const std::vector<engine::RaycastHit>& hits)
    {
        std::vector<std::string> out;
        out.reserve(hits.size());
        for (const auto& h : hits)
            out.push_back(h.object->Name());
        return out;
    };
    EXPECT_EQ(names(physics.RaycastAll(ForwardFromCamera)),
              (std::vector<std::string>{"near", "middle", "far", "sphere"}));
    // The distance limit is inclusive: "middle" lies at exactly 2 + 10 = 12 and counts, while
    // "far" at 13 does not.
    EXPECT_EQ(names(physics.RaycastAll(ForwardFromCamera, 12.0f)),
              (std::vector<std::string>{"near", "middle"}));
    // The nearest surface is at 11, so a limit of 10.9 finds nothing. A ray with a zero direction
    // must also come back empty.
    EXPECT_FALSE(physics.Raycast(ForwardFromCamera, 10.9f));
    EXPECT_FALSE(physics.Raycast({ForwardFromCamera.origin, Vec3(0.0f)}));
}

struct QuadCase
{
    const char* name;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Vec3 parentScale; // the quad sits under a parent with this scale, turned 30 degrees about z
    Vec2 local;       // the point aimed at, in the quad's local plane
    Vec3 direction;
};

class MeshUvTest : public PhysicsTest, public ::testing::WithParamInterface<QuadCase>
{
};

// Picks a point on the quad first, then aims a ray at it, so the expected uv follows from the
// local point alone, whatever the placement of the quad does to it.
TEST_P(MeshUvTest, HitReportsUvOfTheQuadPoint)
{
    const QuadCase& c = GetParam();
    // The parent is itself moved and turned, and `c.position` is local to it. Even the "plain"
    // case therefore tests a quad away from the world origin.
    Object& parent = Place(world, "parent", {0.5f, -0.5f, 2.0f}, {0, 0, 30}, c.parentScale);
    Object& quad = Place(world, "quad", c.position, c.euler, c.scale, &parent);
    auto& collider = quad.AddComponent<engine::MeshCollider>();
    engine::TriangleMesh mesh = engine::TriangleMesh::Quad({2.0f, 1.0f});
    // Squeezes the set into the right half in u and the lower half in v. If the hit reported the
    // first set twice, the `textureCoord2` checks would notice.
    for (Vec2& uv : mesh.uv2)
        uv = uv * 0.5f + Vec2(0.5f, 0.0f); // a second set that differs from the first
    ASSERT_TRUE(collider.SetMesh(mesh));

    // Taking the point through the object's transform includes its own and its parent's scale and
    // rotation.
    const Vec3 target = quad.TransformPoint({c.local, 0.0f});
    const Vec3 direction = glm::normalize(c.direction);
    // The ray starts 20 units before the target along a unit direction, so the hit distance must
    // be 20 for straight and oblique rays alike.
    const auto hit = physics.Raycast({target - direction * 20.0f, direction});
    ASSERT_TRUE(hit);
    // The quad is 2 wide and 1 high around its centre, so x is divided by 2 and y by 1 before the
    // shift. For the local point (0.9, 0.4) this gives uv (0.95, 0.9), and (0.975, 0.45) in the
    // second set.
    const Vec2 uv(c.local.x / 2.0f + 0.5f, c.local.y + 0.5f);
    EXPECT_NEAR(hit->textureCoord.x, uv.x, physicsTolerance);
    EXPECT_NEAR(hit->textureCoord.y, uv.y, physicsTolerance);
    EXPECT_NEAR(hit->textureCoord2.x, uv.x * 0.5f + 0.5f, physicsTolerance);
    EXPECT_NEAR(hit->textureCoord2.y, uv.y * 0.5f, physicsTolerance);
    ExpectNear(hit->point, target, 1e-3f);
    EXPECT_NEAR(hit->distance, 20.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, physicsTolerance);
    // Also holds for the "from behind" case, so the reported normal depends on the side the ray
    // comes from, while the uv stays that of the same quad point.
    EXPECT_LT(glm::dot(hit->normal, direction), 0.0f) << "the normal faces back along the ray";
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MeshUvTest,
    ::testing::Values(
        QuadCase{"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0.0f, 0.0f}, {0, 0, 1}},
        QuadCase{
            "turned and stretched", {1, 2, 3}, {0, 0, 90}, {2, 3, 1}, {1, 1, 1}, {0.9f, 0.4f}, {0, 0, 1}},
        QuadCase{"tilted, oblique ray",
                 {-1, 0, 4},
                 {30, 40, 24},
                 {1.5f, 0.5f, 2},
                 {1, 1, 1},
                 {-0.7f, -0.2f},
                 {0.2f, -0.1f, 1.0f}},
        QuadCase{"from behind", {0, 0, 1}, {0, 0, 24}, {1, 1, 1}, {1, 1, 1}, {0.5f, -0.3f}, {0, 0, -1}},
        QuadCase{"under a stretched turned parent",
                 {1, 0, 0},
                 {0, 0, -90},
                 {1, 2, 1},
                 {2, 1, 1},
                 {0.8f, 0.45f},
                 {0, 0, 1}}),
    [](const auto& p)
    {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. "tilted, oblique ray" becomes "tilted__oblique_ray"; two case
        // names differing only in punctuation would clash.
        std::string name = p.param.name;
        // The cast matters because `isalnum` is undefined for negative values, which a plain
        // `char` may hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(PhysicsTest, BoxAndSphereShapesFollowTheirTransform)
{
    struct Case
    {
        const char* name;
        bool sphere;
        Vec3 size; // box size, or (radius, -, -) for a sphere
        Vec3 center;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        Ray ray;
        // When false, `distance` and `normal` are not compared and are just filled with zeros.
        bool hits;
        float distance;
        Vec3 normal;
    };
    // Turns points of the box's own plane into world points. (1.9, 0) is inside the half width 2
    // and must hit. (0, 0.6) is beyond the half height 0.5 and must miss, although it lies within
    // the world-aligned bounds of the turned box, so testing bounds alone would not pass.
    const float c24 = std::cos(glm::radians(24.0f));
    const float s24 = std::sin(glm::radians(24.0f));
    const Vec3 forward(0, 0, 1);
    // Worked values: the off-centre sphere is met at x = 0.6, where its surface is sqrt(1 - 0.36)
    // = 0.8 before the centre, so at z = 4.2 and distance 14.2. The ellipsoid doubles x, so x =
    // 1.2 is the same local point; its normal divides by the scale, giving (0.3, 0, -0.8) before
    // normalising. For the centre under scale, z is 5 - 2 * 2 = 1 and the radius 0.5 * 2 = 1, so
    // the front is at z = 0.
    const Case cases[] = {
        {"flat box",
         false,
         {2, 2, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0.5f, 0.5f, -10}, forward},
         true,
         15,
         {0, 0, -1}},
        {"flat box from behind",
         false,
         {2, 2, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0, 0, 20}, -forward},
         true,
         15,
         {0, 0, 1}},
        {"just beside a flat box",
         false,
         {2, 2, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{1.01f, 0, -10}, forward},
         false,
         0,
         {}},
        {"flat box turned 24 degrees, near its end",
         false,
         {4, 1, 0},
         {},
         {},
         {0, 0, 24},
         {1, 1, 1},
         {{1.9f * c24, 1.9f * s24, -10}, forward},
         true,
         10,
         {0, 0, -1}},
        {"flat box turned 24 degrees, beside its edge",
         false,
         {4, 1, 0},
         {},
         {},
         {0, 0, 24},
         {1, 1, 1},
         {{-0.6f * s24, 0.6f * c24, -10}, forward},
         false,
         0,
         {}},
        {"box flattened by scale",
         false,
         {1, 1, 1},
         {},
         {0, 0, 2},
         {},
         {2, 2, 0},
         {{0.9f, -0.9f, -10}, forward},
         true,
         12,
         {0, 0, -1}},
        {"deep box with a centre",
         false,
         {2, 2, 2},
         {0, 0, 1},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0, 0, -10}, forward},
         true,
         15,
         {0, 0, -1}},
        {"deep box from the side",
         false,
         {2, 2, 2},
         {},
         {},
         {},
         {1, 3, 1},
         {{-10, 2.9f, 0}, {1, 0, 0}},
         true,
         9,
         {-1, 0, 0}},
        {"ray starting inside a box",
         false,
         {2, 2, 2},
         {},
         {},
         {},
         {1, 1, 1},
         {{0, 0, 0}, forward},
         false,
         0,
         {}},
        {"sphere",
         true,
         {1, 0, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0, 0, -10}, forward},
         true,
         14,
         {0, 0, -1}},
        {"sphere off centre",
         true,
         {1, 0, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0.6f, 0, -10}, forward},
         true,
         14.2f,
         {0.6f, 0, -0.8f}},
        {"sphere stretched to an ellipsoid",
         true,
         {1, 0, 0},
         {},
         {0, 0, 5},
         {},
         {2, 1, 1},
         {{1.2f, 0, -10}, forward},
         true,
         14.2f,
         glm::normalize(Vec3(0.3f, 0, -0.8f))},
        {"sphere centre under scale",
         true,
         {0.5f, 0, 0},
         {0, 0, -2},
         {0, 0, 5},
         {},
         {2, 2, 2},
         {{0, 0, -10}, forward},
         true,
         10,
         {0, 0, -1}},
        {"beside a sphere",
         true,
         {1, 0, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{1.01f, 0, -10}, forward},
         false,
         0,
         {}},
        {"ray starting inside a sphere",
         true,
         {1, 0, 0},
         {},
         {0, 0, 5},
         {},
         {1, 1, 1},
         {{0, 0, 5}, forward},
         false,
         0,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object& object = Place(world, c.name, c.position, c.euler, c.scale);
        if (c.sphere)
        {
            auto& sphere = object.AddComponent<engine::SphereCollider>();
            sphere.radius = c.size.x;
            sphere.center = c.center;
        }
        else
            AddBox(object, c.size, c.center);
        const auto hit = physics.Raycast(c.ray, 100.0f);
        EXPECT_EQ(hit.has_value(), c.hits);
        // Both must hold before the hit is read: a mismatch has already been reported above, and
        // an empty result must not be dereferenced.
        if (hit && c.hits)
        {
            EXPECT_NEAR(hit->distance, c.distance, physicsTolerance);
            ExpectNear(hit->point, c.ray.GetPoint(c.distance));
            ExpectNear(hit->normal, c.normal);
        }
        // The cases overlap in space, so a leftover object would catch the next case's ray.
        world.DestroyImmediate(object);
    }
}

TEST_F(PhysicsTest, LayerMaskSelectsLayers)
{
    const struct
    {
        const char* name;
        int layer;
        float z;
    } objects[] = {{"default", 0, 1}, {"three", 3, 2}, {"eight", 8, 3}};
    // The three boxes stand one behind another, so the answer is the nearest one whose layer is in
    // the mask. With layers 3 and 8 selected, the box on layer 0 is passed through and "three" is
    // hit.
    for (const auto& o : objects)
    {
        Object& object = Place(world, o.name, {0, 0, o.z});
        object.SetLayer(o.layer);
        AddBox(object, {1, 1, 0});
    }
    using engine::LayerMask;
    const struct
    {
        std::uint32_t mask;
        const char* expected; // nullptr: no hit
    } cases[] = {{LayerMask::All, "default"},
                 {LayerMask::Of(3) | LayerMask::Of(8), "three"},
                 {LayerMask::Of(8), "eight"},
                 {LayerMask::Of(5), nullptr},
                 {0u, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        // The mask follows the distance, so an unlimited distance has to be spelled out to reach
        // it.
        const auto hit = physics.Raycast(ForwardFromCamera, engine::Physics::Infinity, c.mask);
        if (!c.expected)
        {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->Name(), c.expected);
    }
}

TEST_F(PhysicsTest, SkipsCollidersThatAreOffOrGone)
{
    struct Case
    {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; what they change
        // arrives through the parameters.
        void (*turnOff)(engine::World&, Object& parent, Object& front);
        const char* expected;
    };
    const Case cases[] = {
        {"all on", [](engine::World&, Object&, Object&) {}, "front"},
        {"collider disabled",
         [](engine::World&, Object&, Object& f) { f.GetComponent<engine::Collider>()->SetEnabled(false); },
         "back"},
        {"object inactive", [](engine::World&, Object&, Object& f) { f.SetActive(false); }, "back"},
        {"parent inactive", [](engine::World&, Object& p, Object&) { p.SetActive(false); }, "back"},
        {"collider destroyed",
         [](engine::World& w, Object&, Object& f)
         { w.DestroyImmediate(*f.GetComponent<engine::Collider>()); },
         "back"},
        {"object destroyed", [](engine::World& w, Object&, Object& f) { w.DestroyImmediate(f); }, "back"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object& parent = world.CreateObject("parent");
        Object& front = Place(world, "front", {0, 0, 1}, {}, Vec3(1.0f), &parent);
        front.AddComponent<engine::SphereCollider>();
        Object& back = Place(world, "back", {0, 0, 2});
        AddBox(back, {1, 1, 0});
        c.turnOff(world, parent, front);
        const auto hit = physics.Raycast(ForwardFromCamera);
        // Joined in one condition so that a missing hit fails the check instead of being
        // dereferenced.
        EXPECT_TRUE(hit && hit->object->Name() == c.expected);
        // Two hits are expected only while the front collider takes part; otherwise the back box
        // must be the sole entry.
        EXPECT_EQ(physics.RaycastAll(ForwardFromCamera).size(), std::string(c.expected) == "front" ? 2u : 1u);
        // `front` is not destroyed on its own: it has to go with its parent, or the "all on"
        // sphere would still be hit in the cases after it.
        world.DestroyImmediate(parent);
        world.DestroyImmediate(back);
    }
}

TEST_F(PhysicsTest, InstantiatedCollidersKeepTheirShape)
{
    Object& original = Place(world, "original", {0, 0, 1});
    AddBox(original, {4, 1, 0}).isTrigger = true;
    Object& copy = world.Instantiate(original);
    copy.SetName("copy");
    // Moves the copy nearer than the original, which settles the order of the hits: 10.5 for the
    // copy, 11 for the original.
    copy.SetPosition({0, 0, 0.5f});

    // x = 1.5 is inside the half width 2 of the 4-wide box but outside that of a box 2 wide, so a
    // copy that lost its size could be missed.
    const auto hits = physics.RaycastAll({{1.5f, 0, -10}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &copy);
    EXPECT_TRUE(hits[0].collider->isTrigger);
    EXPECT_EQ(hits[1].object, &original);
}

TEST_F(PhysicsTest, RaysHitTriggersUnlessTurnedOff)
{
    AddBox(Place(world, "trigger", {0, 0, 1}), {1, 1, 1}).isTrigger = true;
    AddBox(Place(world, "solid", {0, 0, 3}), {1, 1, 1});
    // Shows that rays hit triggers by default, and stops the test before the next line
    // dereferences an empty result.
    ASSERT_TRUE(physics.Raycast(ForwardFromCamera));
    EXPECT_EQ(physics.Raycast(ForwardFromCamera)->object->Name(), "trigger");
    physics.queriesHitTriggers = false;
    EXPECT_EQ(physics.Raycast(ForwardFromCamera)->object->Name(), "solid");
    EXPECT_EQ(physics.RaycastAll(ForwardFromCamera).size(), 1u);
}

TEST(ColliderTest, WorldBoundsFollowTheTransform)
{
    struct Case
    {
        const char* name;
        int shape; // 0 box, 1 sphere, 2 quad mesh
        Vec3 size; // box size, (radius, -, -), or (quad w, h, -)
        // Applied to boxes only; the sphere and quad branches leave it alone.
        Vec3 center;
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
        Vec3 expectedCenter;
        Vec3 expectedSize;
    };
    // Scale acts before rotation: the 2 x 4 box doubled in y is 2 x 8, and the quarter turn makes
    // it 8 x 2. Turned by 45 degrees, a side of 2 spans 2 * sqrt(2) = 2.828427.
    const Case cases[] = {
        {"flat box turned 90 degrees",
         0,
         {2, 4, 0},
         {},
         {1, 1, 1},
         {0, 0, 90},
         {1, 2, 1},
         {1, 1, 1},
         {8, 2, 0}},
        {"box centre under scale", 0, {1, 1, 1}, {1, 0, 0}, {0, 0, 0}, {}, {2, 2, 2}, {2, 0, 0}, {2, 2, 2}},
        {"box turned 45 degrees", 0, {2, 2, 2}, {}, {}, {0, 0, 45}, {1, 1, 1}, {}, {2.828427f, 2.828427f, 2}},
        {"stretched sphere", 1, {1, 0, 0}, {}, {0, 0, 5}, {}, {2, 1, 3}, {0, 0, 5}, {4, 2, 6}},
        {"quad turned 90 degrees", 2, {2, 1, 0}, {}, {0, 3, 0}, {0, 0, 90}, {1, 1, 1}, {0, 3, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::FrameDriver scene;
        Object& object = Place(scene.world, c.name, c.position, c.euler, c.scale);
        engine::Collider* collider = nullptr;
        if (c.shape == 0)
            collider = &AddBox(object, c.size, c.center);
        else if (c.shape == 1)
        {
            auto& sphere = object.AddComponent<engine::SphereCollider>();
            sphere.radius = c.size.x;
            collider = &sphere;
        }
        else
            collider = &AddQuad(object, {c.size.x, c.size.y});
        const engine::Bounds bounds = collider->Bounds();
        ExpectNear(bounds.center, c.expectedCenter);
        ExpectNear(bounds.size, c.expectedSize);
        // The bounds include their own border: the far corner counts as inside, a point 0.01
        // beyond it does not.
        EXPECT_TRUE(bounds.Contains(bounds.Max()));
        EXPECT_FALSE(bounds.Contains(bounds.Max() + Vec3(0.01f)));
    }
}

TEST(ColliderTest, MeshColliderRefusesABrokenMesh)
{
    test::FrameDriver scene;
    auto& collider = AddQuad(scene.world.CreateObject("quad"), {1, 1});
    std::vector<std::string> errors;
    // The listener holds a reference to `errors`, so it has to be removed before that vector goes
    // out of scope. The checks up to the removal are non-fatal and cannot leave the test early.
    const int listener = engine::Log::AddListener(
        [&](std::string_view message, engine::LogLevel level, std::string_view)
        {
            if (level == engine::LogLevel::Error) errors.emplace_back(message);
        });
    engine::Log::SetEchoToStderr(false);

    engine::TriangleMesh broken = engine::TriangleMesh::Quad({1, 1});
    // Adds a complete third triangle, so the index count is still a multiple of three and only
    // index 7, past the quad's vertices, is wrong.
    broken.triangles.push_back(7);
    broken.triangles.push_back(0);
    broken.triangles.push_back(1);
    EXPECT_FALSE(collider.SetMesh(broken));
    broken = engine::TriangleMesh::Quad({1, 1});
    // One uv fewer than before, with the triangles intact, as a separate reason to refuse.
    broken.uv.pop_back();
    EXPECT_FALSE(collider.SetMesh(broken));

    engine::Log::SetEchoToStderr(true);
    engine::Log::RemoveListener(listener);
    // One error for each refused mesh.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(collider.GetMesh().triangles.size(), 6u) << "the old mesh stays";
    // The quad from `AddQuad` must still be hit, so a refused mesh leaves the shape used for rays
    // untouched as well.
    EXPECT_TRUE(scene.world.GetOrAddSystem<engine::Physics>().Raycast(ForwardFromCamera));
}

} // namespace
