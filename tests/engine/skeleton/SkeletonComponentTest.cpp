/*
 * Checks the skeleton component and the two followers inside a running world. The fixture places a
 * component at (100, 50) and starts a swing that plays once, and FrameDriver steps of 1/60 s
 * advance it, so no test updates the animation state itself. Bone positions, polygons and drawn
 * vertices are in the skeleton's own space, while physics queries and the bone follower's object
 * use world space, so expected values there include the (100, 50) offset.
 */
#include "SkeletonFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

// A hand on an arm that swings from 0 to 90 degrees in 1 s; the hand's slot shows a box, and
// from 0.5 s on a second, smaller box; a picture on the arm and a mesh on the hand.
const std::string handDocument = test::Document(
    R"([{"name":"root"},{"name":"arm","parent":"root"},{"name":"hand","parent":"arm","x":10}])",
    R"([{"name":"pic","bone":"arm","attachment":"bar"},{"name":"skin","bone":"hand","attachment":"m","blend":"additive"},
        {"name":"hit","bone":"hand","attachment":"big"}])",
    R"({"default":{"pic":{"bar":{}},
                   "skin":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1,1,1],"triangles":[0,1,2,2,1,3],"vertices":[0,0,2,0,0,2,2,2]}},
                   "hit":{"big":{"type":"boundingbox","vertexCount":4,"vertices":[-2,-2,2,-2,2,2,-2,2]},
                          "small":{"type":"boundingbox","vertexCount":3,"vertices":[0,0,1,0,0,1]}}},
        "other":{"hit":{"big":{"type":"boundingbox","vertexCount":3,"vertices":[0,0,3,0,0,3]}}}})",
    R"({"swing":{"bones":{"arm":{"rotate":[{"time":0},{"time":1,"angle":90}]}},
                 "slots":{"hit":{"attachment":[{"time":0.5,"name":"small"}]}}}})");

class SkeletonComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = test::ReadDocument(handDocument);
        ASSERT_NE(data, nullptr);
        engine::Object& o = driver.world.CreateObject("kid");
        o.SetLocalPosition({100, 50, 0});
        animation = &o.AddComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(animation->Initialize(data));
        // Without looping, the swing holds its last pose after 1 s. Tests can run 70 steps, about
        // 1.17 s, and still find the arm at exactly 90 degrees.
        animation->GetState()->SetAnimation(0, "swing", false);
    }

    test::FrameDriver driver;
    std::shared_ptr<const engine::SkeletonData> data;
    // Points into the driver's world, which owns the component; the fixture never deletes it.
    engine::SkeletonAnimation* animation = nullptr;
};

TEST_F(SkeletonComponentTest, AdvancesWithTheFrameTimesItsTimeScale)
{
    animation->timeScale = 0.5f;
    driver.Steps(30);
    const auto entry = animation->GetState()->GetCurrent(0);
    // 30 steps make 0.5 s, halved by the time scale to 0.25 s.
    EXPECT_NEAR(entry->trackTime, 30.0f / 60.0f * 0.5f, 1e-4f);
    animation->timeScale = 0.0f;
    driver.Steps(10);
    EXPECT_NEAR(entry->trackTime, 30.0f / 60.0f * 0.5f, 1e-4f);
}

TEST_F(SkeletonComponentTest, DrawsItsAttachmentsInDrawOrderWithTheirBlending)
{
    engine::DrawList list;
    engine::DrawBuilder out(list);
    out.BeginItem(false);
    // No step has run yet, so this draws the setup pose, with the arm unturned at the origin.
    animation->Build(out);
    // The picture's 4 corners and the mesh's 4 vertices; the box draws nothing.
    EXPECT_EQ(list.vertices.size(), 8u);
    // Two triangles for the picture and two for the mesh, 6 indices each. Their blend modes
    // differ, so they cannot share a command.
    EXPECT_EQ(list.indices.size(), 12u);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].state.blend, engine::BlendMode::Alpha);
    EXPECT_EQ(list.commands[1].state.blend, engine::BlendMode::Additive);
    EXPECT_NE(list.commands[0].state.texture, nullptr);
    // The picture's lower left corner, in skeleton space: 20 x 10 centred on the arm.
    EXPECT_FLOAT_EQ(list.vertices[0].position.x, -10.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].position.y, -5.0f);
}

TEST_F(SkeletonComponentTest, TheBoxFollowerKeepsTheTriggerOnTheSlot)
{
    engine::Object& areaObject = driver.world.CreateObject("hit", &animation->GetObject());
    auto& follower = areaObject.AddComponent<engine::BoundingBoxFollower>();
    follower.skeletonAnimation = animation;
    follower.slotName = "hit";
    // The follower looks up its slot and makes its colliders during a step, so there is nothing to
    // return before the first one.
    EXPECT_EQ(follower.CurrentCollider(), nullptr);
    driver.Step();
    ASSERT_EQ(follower.SlotIndex(), 2);
    ASSERT_NE(follower.CurrentCollider(), nullptr);
    EXPECT_EQ(follower.CurrentAttachment()->name, "big");
    EXPECT_TRUE(follower.CurrentCollider()->isTrigger);
    // Three boxes across both skins, one enabled.
    int colliders = 0, enabled = 0;
    // The default skin has big and small and the other skin has its own big. Each gets a collider,
    // but only the one for the attachment now shown may be enabled, or hidden boxes would answer
    // queries too.
    for (const auto* c : areaObject.GetComponents<engine::PolygonCollider2D>())
    {
        ++colliders;
        enabled += c->Enabled() ? 1 : 0;
    }
    EXPECT_EQ(colliders, 3);
    EXPECT_EQ(enabled, 1);
    // Hand at (10, 0) of the kid at (100, 50): the big box covers 108..112 x 48..52.
    auto& physics = driver.world.GetOrAddSystem<engine::Physics2D>();
    EXPECT_EQ(physics.OverlapPoint({111, 51}), follower.CurrentCollider());
    // x 105 lies between the arm's root and the hand, left of the box.
    EXPECT_EQ(physics.OverlapPoint({105, 51}), nullptr);
    // At 1 s the arm points up and the slot shows the small box at the hand, now at (0, 10).
    driver.Steps(70);
    EXPECT_EQ(follower.CurrentAttachment()->name, "small");
    const auto& polygon = follower.CurrentPolygon();
    ASSERT_EQ(polygon.size(), 3u);
    // The small box's corners (0, 0) and (1, 0), turned by 90 degrees at the hand, become (0, 10)
    // and (0, 11).
    EXPECT_NEAR(polygon[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(polygon[0].y, 10.0f, 1e-4f);
    EXPECT_NEAR(polygon[1].x, 0.0f, 1e-4f) << "the box turned with the arm";
    EXPECT_NEAR(polygon[1].y, 11.0f, 1e-4f);
    EXPECT_EQ(physics.OverlapPoint({111, 51}), nullptr);
    // Relative to the hand at world (100, 60) the point is (-0.2, 0.2). Turned back by 90 degrees
    // that is (0.2, 0.2), inside the small triangle. The query just before shows that the big box
    // no longer answers at its old place.
    EXPECT_NE(physics.OverlapPoint({99.8f, 60.2f}), nullptr);
}

TEST_F(SkeletonComponentTest, TheBoneFollowerStandsOnItsBone)
{
    // The hat is not a child of the kid, so the follower has to bring in the kid's position
    // itself: the hand at (0, 10) plus (100, 50) gives (100, 60).
    engine::Object& hat = driver.world.CreateObject("hat");
    hat.SetLocalPosition({0, 0, -3});
    auto& follower = hat.AddComponent<engine::BoneFollower>();
    follower.skeletonAnimation = animation;
    follower.boneName = "hand";
    driver.Steps(70);
    EXPECT_EQ(follower.BoneIndex(), 2);
    EXPECT_NEAR(hat.Position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(hat.Position().y, 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hat.Position().z, -3.0f) << "z stays unless followed";
    EXPECT_NEAR(hat.LocalEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(SkeletonComponentTest, AClonePlaysOnFromTheSamePose)
{
    // 31 steps are just over 0.5 s, so the copy is taken in mid swing, after the slot has changed
    // its box.
    driver.Steps(31);
    engine::Object& copy = driver.world.Instantiate(animation->GetObject());
    auto* cloned = copy.GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(cloned, nullptr);
    ASSERT_TRUE(cloned->IsValid());
    const auto original = animation->GetState()->GetCurrent(0);
    const auto entry = cloned->GetState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, original) << "the clone has its own state";
    EXPECT_FLOAT_EQ(entry->trackTime, original->trackTime);
    // One step moves both on by the same time. Equal hand positions afterwards show that the clone
    // carries on from the copied time instead of starting over.
    driver.Step();
    EXPECT_FLOAT_EQ(cloned->GetSkeleton()->bones[2].worldX, animation->GetSkeleton()->bones[2].worldX);
}

// A plain TEST, since the fixture would load valid data. The suite name differs from the fixture's
// because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(SkeletonComponent, WithoutDataItIsRefusedAndDrawsNothing)
{
    test::FrameDriver driver;
    auto& animation = driver.world.CreateObject("empty").AddComponent<engine::SkeletonAnimation>();
    std::string error;
    EXPECT_FALSE(animation.Initialize(nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(animation.IsValid());
    // Stepping and building after the refusal shows that a component without a skeleton can stay
    // in the world and is simply passed over.
    driver.Steps(2);
    engine::DrawList list;
    engine::DrawBuilder out(list);
    animation.Build(out);
    EXPECT_TRUE(list.vertices.empty());
}

} // namespace
