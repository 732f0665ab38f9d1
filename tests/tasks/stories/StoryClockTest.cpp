#include "tasks/stories/CountdownControl.h"
#include "tasks/stories/VoiceOverDummy.h"

#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class StoryClockTest : public FrameworkTest
{
protected:
    VoiceOverDummy& Timeline() { return driver.world.CreateObject("Story").AddComponent<VoiceOverDummy>(); }
};

// The silent timeline runs to its length, then reads 0 and reports stopped.
TEST_F(StoryClockTest, TheSilentTimelineRunsToItsEndAndStops)
{
    VoiceOverDummy& timeline = Timeline();
    EXPECT_FALSE(timeline.IsEnable()) << "no length yet";
    timeline.RunTimeLine(true, 3.0f);
    EXPECT_TRUE(timeline.IsEnable());
    EXPECT_TRUE(timeline.IsPlaying());
    Run(2.9);
    EXPECT_NEAR(timeline.time(), 2.9f, 0.05f);
    EXPECT_FALSE(timeline.IsStop());
    Run(0.3);
    EXPECT_FLOAT_EQ(timeline.time(), 0.0f);
    EXPECT_TRUE(timeline.IsStop());
    EXPECT_FALSE(timeline.IsPlaying());
}

// A pause freezes the time; resuming without a pause changes nothing; a seek moves it; Stop
// ends the timeline at its next frame.
TEST_F(StoryClockTest, PauseFreezesAndSeekMovesTheTimeline)
{
    VoiceOverDummy& timeline = Timeline();
    timeline.RunTimeLine(true, 20.0f);
    Run(1.0);
    timeline.PauseAudio();
    EXPECT_TRUE(timeline.IsPausing());
    EXPECT_FALSE(timeline.IsPlaying());
    const float paused = timeline.time();
    Run(2.0);
    EXPECT_FLOAT_EQ(timeline.time(), paused);
    timeline.UnPauseAudio();
    EXPECT_TRUE(timeline.IsPlaying());
    timeline.UnPauseAudio();
    EXPECT_TRUE(timeline.IsPlaying()) << "a resume without a pause leaves playing as it is";
    timeline.SetTime(10.0f);
    Run(0.5);
    EXPECT_NEAR(timeline.time(), 10.5f, 0.05f);
    timeline.Stop();
    Run(0.1);
    EXPECT_TRUE(timeline.IsStop());
    EXPECT_FLOAT_EQ(timeline.time(), 0.0f);
}

// The timeline ends only once its time is past its length: a paused timeline moved to its
// very end keeps running, one moved beyond it ends at the next frame.
TEST_F(StoryClockTest, ThePausedTimelineEndsOnlyPastItsLength)
{
    struct Case
    {
        float seekTo;
        bool ends;
    };
    for (const Case& c : {Case{3.0f, false}, Case{3.01f, true}})
    {
        SCOPED_TRACE(c.seekTo);
        VoiceOverDummy& timeline = Timeline();
        timeline.RunTimeLine(true, 3.0f);
        timeline.PauseAudio();
        timeline.SetTime(c.seekTo);
        Run(0.1);
        EXPECT_EQ(timeline.IsStop(), c.ends);
        EXPECT_FLOAT_EQ(timeline.time(), c.ends ? 0.0f : c.seekTo);
    }
}

// Eight steps of 0.125 s fill the ring; the ninth shows the number one lower and starts
// the ring again.
TEST_F(StoryClockTest, TheCountdownRingFillsOnceASecond)
{
    engine::Object& parent = driver.world.CreateObject("Story");
    CountdownControl* countdown = CountdownControl::CreateObj("Countdown", &parent, 5);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetObject().Name(), "Countdown");
    EXPECT_FLOAT_EQ(countdown->GetObject().LocalScale().x, 1.0f) << "the owner's object keeps its scale";
    const engine::Object* view = countdown->GetObject().FindChild("prefCountDown");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LocalScale(), engine::Vec3(1.8f));
    EXPECT_NE(view->FindChild("overlay"), nullptr);
    EXPECT_NE(view->FindChild("titleText"), nullptr);
    EXPECT_EQ(CountdownControl::CreateObj("Countdown", nullptr, 5), nullptr);
    for (int i = 0; i < 8; ++i)
        countdown->CoundownUpdate(0.125f);
    EXPECT_FLOAT_EQ(countdown->FillAmount(), 1.0f);
    EXPECT_EQ(countdown->TimeCount(), 5);
    countdown->CoundownUpdate(0.125f);
    EXPECT_EQ(countdown->TimeCount(), 4);
    EXPECT_FLOAT_EQ(countdown->FillAmount(), 0.125f);
}

} // namespace
} // namespace pelluvia::test
