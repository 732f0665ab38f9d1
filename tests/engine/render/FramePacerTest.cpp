#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

namespace
{

using engine::FramePacer;
using Stats = engine::Renderer::FrameStats;

constexpr long long screenPixels = 1280LL * 720LL;

Stats Skipped()
{
    Stats s;
    s.skipped = true;
    return s;
}

// A frame that redraws `pixels`, of which `changed` changed (all of them when not given).
Stats Redrawn(long long pixels, long long changed = -1)
{
    Stats s;
    s.redrawnPixels = pixels;
    s.changedPixels = changed < 0 ? pixels : changed;
    return s;
}

// Feeds `frames` frames of `stats` at the pace the pacer asks for, from `now`; returns the last
// frame's seconds and moves `now` past them.
double Pace(FramePacer& pacer, const Stats& stats, int frames, double& now, std::uint64_t input = 0)
{
    double seconds = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        seconds = pacer.FrameSeconds(stats, screenPixels, input, now);
        now += seconds;
    }
    return seconds;
}

struct PaceCase
{
    const char* name;
    Stats stats;
    double expectedRate; // frames a second once the screen has been like this for 2 s
    bool slowed;
};

class FramePacerRateTest : public testing::TestWithParam<PaceCase>
{
};

TEST_P(FramePacerRateTest, SettlesAtTheRateOfWhatTheScreenDoes)
{
    FramePacer pacer;
    double now = 0.0;
    Pace(pacer, Redrawn(screenPixels), 10, now); // a screen that has just been built
    const double start = now;
    double seconds = 0.0;
    while (now - start < 2.0)
        seconds = Pace(pacer, GetParam().stats, 1, now);
    EXPECT_NEAR(1.0 / seconds, GetParam().expectedRate, 1e-9);
    EXPECT_EQ(pacer.Slowed(), GetParam().slowed);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FramePacerRateTest,
    testing::Values(PaceCase{"Still", Skipped(), 10.0, true},
                    PaceCase{"SmallDecoration", Redrawn(40 * 40), 8.0, true},
                    PaceCase{"DecorationAtTheLimit", Redrawn(screenPixels / 10), 8.0, true},
                    // The hand's 160 pixels where it was and is, a slowed frame apart.
                    PaceCase{"GlidingHand", Redrawn(220 * 220), 8.0, true},
                    // Their redraw holds the screen between them, yet they change only their
                    // own pixels.
                    PaceCase{"DecorationsFarApart", Redrawn(screenPixels / 4, 2 * 40 * 40), 8.0, true},
                    PaceCase{"AnimationOverTheLimit", Redrawn(screenPixels / 8), 60.0, false},
                    PaceCase{"LargeAnimation", Redrawn(screenPixels / 2), 60.0, false},
                    PaceCase{"WholeScreen", Redrawn(screenPixels), 60.0, false}),
    [](const testing::TestParamInfo<PaceCase>& each) { return std::string(each.param.name); });

TEST(FramePacerTest, KeepsTheFullRateForTheQuietSecondAfterTheLastRedrawOfTheWholeScreen)
{
    FramePacer pacer;
    double now = 0.0;
    Pace(pacer, Redrawn(screenPixels), 1, now);
    Pace(pacer, Skipped(), 58, now); // just under a second at 60 a second
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(Skipped(), screenPixels, 0, now), 1.0 / 60.0);
    EXPECT_FALSE(pacer.Slowed());
}

TEST(FramePacerTest, InputBringsBackTheFullRateAtOnce)
{
    FramePacer pacer;
    double now = 0.0;
    Pace(pacer, Skipped(), 70, now);
    ASSERT_TRUE(pacer.Slowed());
    // A tap: the event count moved, though the frame itself drew nothing yet.
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(Skipped(), screenPixels, 1, now), 1.0 / 60.0);
    EXPECT_FALSE(pacer.Slowed());
    now += 1.0 / 60.0;
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(Skipped(), screenPixels, 1, now), 1.0 / 60.0)
        << "still within the second";
}

TEST(FramePacerTest, AStoppedDecorationGivesWayToTheStillRateASecondAfterItsLastRedraw)
{
    FramePacer pacer;
    double now = 0.0;
    EXPECT_NEAR(1.0 / Pace(pacer, Redrawn(1600), 80, now), 8.0, 1e-9);
    Pace(pacer, Skipped(), 6, now); // 7 / 8 s since the last redraw: not yet a second
    EXPECT_NEAR(1.0 / pacer.FrameSeconds(Skipped(), screenPixels, 0, now), 8.0, 1e-9);
    Pace(pacer, Skipped(), 2, now);
    EXPECT_NEAR(1.0 / pacer.FrameSeconds(Skipped(), screenPixels, 0, now), 10.0, 1e-9);
}

TEST(FramePacerTest, AFrameThatDidWorkKeepsTheFullRate)
{
    FramePacer pacer;
    double now = 0.0;
    Pace(pacer, Skipped(), 70, now);
    ASSERT_TRUE(pacer.Slowed());
    // A load's step of 30 ms, though nothing on screen changed yet.
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(Skipped(), screenPixels, 0, now, 0.030), 1.0 / 60.0);
    now += 1.0 / 60.0;
    EXPECT_DOUBLE_EQ(pacer.FrameSeconds(Skipped(), screenPixels, 0, now, 0.001), 1.0 / 60.0)
        << "within the second";
}

TEST(FramePacerTest, ADecorationsSlowFrameOnALargeScreenIsNoWork)
{
    FramePacer pacer;
    double now = 0.0;
    Pace(pacer, Skipped(), 70, now);
    ASSERT_TRUE(pacer.Slowed());
    // A pulse of 500 pixels whose frame took 20 ms to build among hundreds of renderers.
    EXPECT_NEAR(1.0 / pacer.FrameSeconds(Redrawn(500), screenPixels, 0, now, 0.020), 8.0, 1e-9);
    EXPECT_TRUE(pacer.Slowed());
}

TEST(FramePacerTest, AFrameLeftUndrawnByTheDrawIntervalIsNotARedraw)
{
    FramePacer pacer;
    double now = 0.0;
    Stats thinned;
    thinned.thinned = true;
    EXPECT_NEAR(1.0 / Pace(pacer, thinned, 80, now), 10.0, 1e-9);
}

} // namespace
