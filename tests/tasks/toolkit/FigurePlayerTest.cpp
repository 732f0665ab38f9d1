/*
 * Builds a figure from skeleton resources, hands it to a TextViewer and checks that its idle
 * animation runs. The figure's name links the pieces: the text, the item list and the animation
 * description all refer to GIRL. Movement is measured by comparing the mesh bounds before and
 * after half a second of running.
 */
#include "tasks/toolkit/FigurePlayer.h"
#include "tasks/toolkit/SpineLoader.h"

#include "tasks/reading/TextViewer.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pelluvia::test
{
namespace
{

using FigurePlayerTest = FrameworkTest;

// A figure of a reading text is a real skeleton: the viewer places it with the bounds of its
// pose, plays its idle animation on a loop, and the pose moves with time.
TEST_F(FigurePlayerTest, AFigureInATextPlaysItsSkeleton)
{
    engine::Object& holder = driver.world.CreateObject("holder");
    engine::Object* girl = SpineLoader::BuildFromResources(holder, "Spine/girl/skeleton", 1.0f);
    ASSERT_NE(girl, nullptr);
    // The name has to be set before the viewer is created, because both the [GIRL] tag in the text
    // and the GIRL line of the description use it.
    girl->SetName("GIRL");
    auto* player = girl->GetComponent<FigurePlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->DefaultAnimation(), "0_idle");
    // The bounds must not be empty even before the viewer exists, as it uses them to place the
    // figure.
    const engine::Aabb bounds = player->MeshBounds();
    EXPECT_GT(bounds.Size().x, 0.0f);
    EXPECT_GT(bounds.Size().y, 0.0f);

    const std::vector<engine::Object*> items{girl};
    TextViewer* viewer =
        TextViewer::Create(&driver.world.CreateObject("Root"), {0.0f, 0.0f, 0.0f}, {600.0f, 400.0f},
                           "The girl waves.\n[GIRL]", 500.0f, &items, {0.0f, 0.0f}, TextViewer::None, 1.0f,
                           {0, 0, 0, 0}, {0, 0, 0, 0}, true, "spine\nGIRL;0_idle;1_jump");
    ASSERT_NE(viewer, nullptr);
    auto* animation = girl->GetComponent<engine::SkeletonAnimation>();
    // Track 0 carries the looping animation. The entry is asserted because it is dereferenced
    // below and would be missing if nothing were playing.
    const auto entry = animation->GetState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetAnimation().name, "0_idle");
    EXPECT_TRUE(entry->loop);
    const engine::Aabb before = player->MeshBounds();
    Run(0.5);
    const engine::Aabb after = player->MeshBounds();
    // Adds the shifts of both corners: if the lower one moves by 1 and the upper one by 2, the sum
    // is 3. The sizes of x and y are then added, so a shift along either axis counts whichever way
    // it goes.
    const engine::Vec3 moved = (after.min - before.min) + (after.max - before.max);
    EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 0.01f) << "the idle animation moves the figure";
}

} // namespace
} // namespace pelluvia::test
