#include "tasks/toolkit/SpineTask.h"

#include "app/PelluviaController.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class SpineTaskTest : public FrameworkTest
{
};

TEST_F(SpineTaskTest, TheReferenceHeightSpansTheScreenWhateverTheBackground)
{
    PelluviaController::ScreenHeight = 10.0f;
    EXPECT_FLOAT_EQ(SpineTask::GetScaleForSkeleton({1, 1}, 720.0f), 10.0f / 720.0f);
    EXPECT_FLOAT_EQ(SpineTask::GetScaleForSkeleton({1024, 2048}, 720.0f), 10.0f / 720.0f);
}

TEST_F(SpineTaskTest, APackedSkeletonStandsAtItsHeightPlayingItsFirstAnimation)
{
    engine::Object& parent = driver.world.CreateObject("panel");
    int boundsCalls = 0;
    engine::Aabb canvas;
    engine::Object* built =
        SpineTask::CreateSkeletonObjFromLocal("Spine/smiley/skeleton", parent, 0.5f, 7.0f, "",
                                              [&](engine::Aabb box)
                                              {
                                                  ++boundsCalls;
                                                  canvas = box;
                                              });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "skeleton");
    EXPECT_EQ(built->Parent(), &parent);
    EXPECT_FLOAT_EQ(built->LocalPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(built->LocalPosition().z, -1.0f);
    ASSERT_NE(built->GetComponent<SkeletonAnimation>(), nullptr);
    EXPECT_EQ(built->GetComponent<SkeletonAnimation>()->CurrentAnimation(), "0_question");
    const auto* animation = built->GetComponent<engine::SkeletonAnimation>();
    EXPECT_FLOAT_EQ(animation->GetSkeleton()->Data().bones[1].y, 60.0f) << "its data scale halves it";
    EXPECT_EQ(boundsCalls, 1) << "no canvas: an empty box";
    EXPECT_TRUE(canvas.empty || canvas.Size() == engine::Vec3(0.0f));
    // The size form with no size is the scale form at scale 1.
    engine::Object* whole =
        SpineTask::CreateSkeletonObjFromLocal("Spine/smiley/skeleton", parent, engine::Vec2(0.0f), 0.0f, "");
    ASSERT_NE(whole, nullptr);
    EXPECT_FLOAT_EQ(whole->GetComponent<engine::SkeletonAnimation>()->GetSkeleton()->Data().bones[1].y,
                    120.0f);
    EXPECT_EQ(whole->LocalScale(), engine::Vec3(1.0f));
}

TEST_F(SpineTaskTest, AMissingPackedSkeletonOrEmptyLoadGivesNothing)
{
    engine::Object& parent = driver.world.CreateObject("panel");
    EXPECT_EQ(SpineTask::CreateSkeletonObjFromLocal("Spine/nobody/skeleton", parent, 1.0f, 0.0f, ""),
              nullptr);
    EXPECT_TRUE(log.Mentions("No spine file!"));
    auto& spineTask = parent.AddComponent<SpineTask>();
    int calls = 0;
    spineTask.LoadSpineSkeletons(
        {}, {}, {}, {1, 1},
        [&](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton> records)
        {
            ++calls;
            EXPECT_TRUE(objects.empty());
            EXPECT_TRUE(records.empty());
        });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Mentions("No spineObjects -> quit"));
    EXPECT_EQ(spineTask.ShowCrystal(0, "almaz_sheep", 1.0f, 2.0f), nullptr);
}

} // namespace
} // namespace pelluvia::test
