/*
 * Feeds a progress ring percentages and stepped frames, and checks whether it is shown, whether
 * its timer runs and how far it is filled. The fixture hangs the ring under a card whose collider
 * supplies its size. The table of report sequences steps no frames, so it sees the effect of
 * reports alone. The creep tests step the driver after a report to see what the timer adds by
 * itself.
 */
#include "home/RadialProgress.h"

#include "app/PelluviaController.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using pelluvia::RadialProgress;

// A ring on the "Download" object of a 170 x 170 card, as the icon template has it.
class RadialProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        pelluvia::PelluviaController::padding = 10.0f;
        engine::Object& card = driver.world.CreateObject("fon");
        card.AddComponent<engine::BoxCollider>().size = {170.0f, 170.0f, 0.0f};
        engine::Object& download = driver.world.CreateObject("Download", &card);
        // Adding the component already looks for the parent's size, so the card must have its
        // collider by now.
        ring = &download.AddComponent<RadialProgress>();
        download.SetActive(false);
    }
    void TearDown() override { ::test::ResetAppState(); }

    // Counts frames at 60 a second. The 0.5 rounds to the nearest frame, so a product just under a
    // whole number does not lose one: 0.1 s gives 6 frames.
    void Seconds(double seconds) { driver.Steps(static_cast<int>(seconds * 60.0 + 0.5)); }

    test::FrameDriver driver;
    RadialProgress* ring = nullptr;
};

struct Report
{
    // On a scale of 0 to 100, while fill runs from 0 to 1; 100 and -1 both stop the ring.
    float percent;
    bool shown;
    // The timer's state, which can differ from shown: after a stop, a report of 5 shows the ring
    // with the timer still off.
    bool enabled;
    // -1: no material yet.
    float fill;
};

struct ReportsCase
{
    std::string name;
    std::vector<Report> reports;
};

class RadialProgressReportsTest : public RadialProgressTest, public ::testing::WithParamInterface<ReportsCase>
{
};

TEST_P(RadialProgressReportsTest, EachReportShowsFillsOrStopsTheRing)
{
    // All reports go to the same ring, so each row's expectation depends on the rows before it.
    for (std::size_t k = 0; k < GetParam().reports.size(); ++k)
    {
        const Report& r = GetParam().reports[k];
        SCOPED_TRACE("report " + std::to_string(k) + ": " + std::to_string(r.percent));
        ring->UpdateProgress(r.percent);
        EXPECT_EQ(ring->IsShown(), r.shown);
        EXPECT_EQ(ring->TimerEnabled(), r.enabled);
        EXPECT_NEAR(ring->FillAmount(), r.fill, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RadialProgressReportsTest,
    ::testing::Values(
        ReportsCase{"AFirstReportBuildsTheRing", {{0.0f, true, true, 0.0f}, {30.0f, true, true, 0.3f}}},
        ReportsCase{"AHundredStopsAndHides", {{40.0f, true, true, 0.4f}, {100.0f, false, false, 0.4f}}},
        ReportsCase{"MinusOneStopsAndHides", {{40.0f, true, true, 0.4f}, {-1.0f, false, false, 0.4f}}},
        ReportsCase{"AStopBeforeAnyReportOnlyHides", {{-1.0f, false, false, -1.0f}}},
        ReportsCase{"AfterAStopSmallReportsNeitherFillNorEnable",
                    {{40.0f, true, true, 0.4f},
                     {-1.0f, false, false, 0.4f},
                     {5.0f, true, false, 0.4f},
                     {10.0f, true, true, 0.4f},
                     {20.0f, true, true, 0.2f}}},
        ReportsCase{"ARepeatedReportChangesNothing",
                    {{30.0f, true, true, 0.3f}, {-1.0f, false, false, 0.3f}, {30.0f, true, false, 0.3f}}}),
    [](const auto& c) { return c.param.name; });

TEST_F(RadialProgressTest, TheRingIsAQuadOfTheCardLessOnePadding)
{
    ring->UpdateProgress(0.0f);
    EXPECT_TRUE(ring->Started());
    EXPECT_FLOAT_EQ(ring->GetObject().LocalPosition().z, -0.7f);
}

TEST_F(RadialProgressTest, BetweenReportsTheFillCreepsEverSlower)
{
    ring->UpdateProgress(20.0f);
    Seconds(0.1);
    // Subtracting the reported 0.2 leaves the creep's share alone.
    const float early = ring->FillAmount() - 0.2f;
    EXPECT_GT(early, 0.0f);
    Seconds(10.0);
    const float afterTen = ring->FillAmount();
    // At the floor rate of 0.002 per second, ten seconds add about 0.02.
    EXPECT_GT(afterTen, 0.2f + early);
    // At an unchanged 0.02 per second, ten seconds would add 0.2 and end near 0.4, so this bound
    // proves the slowing.
    EXPECT_LT(afterTen, 0.25f);
    ring->UpdateProgress(21.0f);
    EXPECT_NEAR(ring->FillAmount(), 0.21f, 1e-5f) << "a real report sets its own value, behind the creep";
}

TEST_F(RadialProgressTest, TheFrameThatSlowsTheCreepAlreadyFillsAtTheLowerRate)
{
    ring->UpdateProgress(20.0f);
    // Frames of 0.15 s move the clock by 0.003: the fourth frame passes 0.01, so it slows the
    // rate to 0.019 before it fills.
    driver.Steps(4, 0.15);
    // The sum is 0.21185. Filling the fourth frame at the old rate would give 0.212, a difference
    // the tolerance is tight enough to catch.
    EXPECT_NEAR(ring->FillAmount(), 0.2f + 3 * 0.15f * 0.02f + 0.15f * 0.019f, 1e-5f);
}

TEST_F(RadialProgressTest, TheCreepNeverPassesTheCap)
{
    ring->UpdateProgress(94.0f);
    Seconds(120.0);
    EXPECT_GE(ring->FillAmount(), RadialProgress::creepCap);
    // The last step may overshoot the cap a little: even at 0.02 per second, one frame adds only
    // about 0.0003.
    EXPECT_LT(ring->FillAmount(), RadialProgress::creepCap + 0.001f);
    ring->UpdateProgress(99.0f);
    EXPECT_NEAR(ring->FillAmount(), 0.99f, 1e-5f) << "only reports go beyond the cap";
}

TEST_F(RadialProgressTest, WithoutAParentColliderTheRingIsNeverBuilt)
{
    engine::LogCapture log;
    engine::Object& bare = driver.world.CreateObject("Download");
    auto& lone = bare.AddComponent<RadialProgress>();
    EXPECT_TRUE(log.Mentions("Can't get parent size"));
    lone.UpdateProgress(50.0f);
    EXPECT_TRUE(lone.IsShown());
    EXPECT_FALSE(lone.Started());
    EXPECT_TRUE(log.Mentions("Can't Init progress"));
    // A stop must still hide a ring that was never built.
    lone.UpdateProgress(-1.0f);
    EXPECT_FALSE(lone.IsShown());
}

} // namespace
