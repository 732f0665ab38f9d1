/*
 * Takes one icon through a whole download, from the first tap over the stalled and released
 * transfer to the tap that opens the lesson, and checks status, ring and recorded openings at each
 * stage.
 */
#include "tests/home/IconWorld.h"

#include "home/RadialProgress.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::LessonIconController;
using Status = LessonIconController::Status;

using LessonIconDownloadFlowTest = test::IconWorld;

TEST_F(LessonIconDownloadFlowTest, ATapDownloadsWithTheRingFollowingTheJobThenTheNextTapOpens)
{
    const test::LessonSpec spec;
    auto lesson = Publish(spec);
    // The stall has to be scripted before the tap, because it holds the job half way while the
    // ring is observed.
    server->Script(spec.ImagesZip(), Fault::HalfThenStall);
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_EQ(icon.GetStatus(), Status::NeedDownload);
    pelluvia::RadialProgress* ring = icon.radialProgress.Get();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->IsShown());

    icon.IconClicked(false);
    EXPECT_EQ(icon.GetStatus(), Status::BeingDownloaded);
    ASSERT_TRUE(RunUntil([&] { return ring->IsShown() && ring->FillAmount() > 0.0f; }));
    const float reported = ring->FillAmount();
    EXPECT_LT(reported, 1.0f);
    // The archive stalls half way: the ring creeps on by itself.
    driver->Steps(120);
    // Growth is expected only below creepCap; a ring that had already reported that much need not
    // move.
    if (reported < pelluvia::RadialProgress::creepCap)
    {
        EXPECT_GT(ring->FillAmount(), reported);
    }
    EXPECT_LT(ring->FillAmount(), 1.0f) << "never full while the job runs";
    EXPECT_TRUE(root->opened.empty());

    server->Release();
    ASSERT_TRUE(RunToEnd(*lesson));
    EXPECT_EQ(icon.GetStatus(), Status::Available);
    EXPECT_FALSE(ring->IsShown());
    EXPECT_FALSE(icon.DownloadTrf()->ActiveSelf());

    icon.IconClicked(false);
    EXPECT_EQ(root->opened, std::vector<int>{spec.number});
}

} // namespace
