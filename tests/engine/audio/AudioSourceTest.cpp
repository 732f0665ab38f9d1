/*
 * Plays AudioSource components in a world that is stepped frame by frame, and checks their state
 * together with the sound that comes out. The null output renders as frames pass, so game frames
 * drive the audio clock and a test can predict positions without waiting in real time. State set
 * on a source shows at once, whereas the output, fade callbacks and the end of a clip need a step
 * to come through. The clips belong to the fixture or the test, and sources refer to them by plain
 * pointer.
 */
#include "engine/audio/AudioSource.h"

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace engine
{
namespace
{

// In seconds; the tolerance for positions that are rounded to a whole audio frame.
constexpr double oneSample = 1.0 / AudioSystem::SampleRate;

class AudioSourceTest : public ::testing::Test
{
protected:
    AudioSourceTest()
    {
        // The echo setting outlasts the fixture, so the destructor turns it back on. The members,
        // the audio system among them, already exist when this body runs, which lets the step
        // below reach the null output.
        Log::SetEchoToStderr(false);
        driver.Step(); // the null output counts from here
    }
    ~AudioSourceTest() override { Log::SetEchoToStderr(true); }

    // The world owns the object and its source, so the reference is good until that object is
    // destroyed. The clip stays with the caller.
    AudioSource& NewSource(AudioClip* clip = nullptr)
    {
        auto& source = driver.world.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }
    // Frames of 1/60 s; every one moves the audio clock by 800 frames.
    void Run(double seconds) { driver.Steps(static_cast<int>(std::lround(seconds * 60.0))); }
    float LastOutput() const
    {
        // Reads the newest entry of the output tap, so it shows what the latest step rendered, not
        // changes made since.
        std::array<float, AudioMixer::TapLength> samples{};
        audio.GetOutputData(samples);
        return samples.back();
    }

    ::test::FrameDriver driver;
    // Must stay below driver, whose world it is taken from; members are initialised in this order.
    AudioSystem& audio = driver.world.GetOrAddSystem<AudioSystem>();
    // One second at a quarter of full scale: levels add up visibly in the output.
    std::unique_ptr<AudioClip> second =
        AudioClip::FromSamples("second", test::Level(1, 48000, 0.25f), 1, 48000);
    // 4800 frames at 48000 Hz last 0.1 s, short enough to end while the longer clip plays on.
    std::unique_ptr<AudioClip> blip = AudioClip::FromSamples("blip", test::Level(1, 4800, 0.25f), 1, 48000);
};

TEST_F(AudioSourceTest, PlaybackPositionFollowsTheAudioClock)
{
    AudioSource& source = NewSource(second.get());
    source.Play();
    // 15 frames of 800 samples are 12000, a quarter of a second.
    Run(0.25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25, oneSample);
    EXPECT_NEAR(audio.DspTime(), 0.25, oneSample);

    source.Pause();
    // The same stretch passes while paused, and the position must not take any of it.
    Run(0.25);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.Time(), 0.25, oneSample);
    EXPECT_EQ(LastOutput(), 0.0f);

    source.UnPause();
    Run(0.25);
    EXPECT_NEAR(source.Time(), 0.5, oneSample);
    EXPECT_NEAR(LastOutput(), 0.25f, 1e-4f);

    source.Stop();
    // No step in between: Stop acts at once and, unlike Pause, also goes back to the start.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_F(AudioSourceTest, AClipThatEndsStaysAtItsLengthAndPlayStartsItOver)
{
    AudioSource& source = NewSource(second.get());
    source.Play();
    Run(1.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 1.0);
    // The position is still 1.0 here, so Play has to rewind rather than resume at the end.
    source.Play();
    Run(0.1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1, oneSample);
}

TEST_F(AudioSourceTest, SetTimeChoosesWhereItPlaysWithinTheClip)
{
    AudioSource& source = NewSource(second.get());
    // Set before Play, which must start from here and not from 0.
    source.SetTime(0.5);
    source.Play();
    Run(0.1);
    EXPECT_NEAR(source.Time(), 0.6, oneSample);
    // The clip is 1 s long, so 5.0 becomes 1.0 and -1.0 below becomes 0.0, each without waiting
    // for a frame.
    source.SetTime(5.0);
    EXPECT_DOUBLE_EQ(source.Time(), 1.0) << "clamped to the clip";
    source.SetTime(-1.0);
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(AudioSourceTest, ALoopingClipPlaysOn)
{
    AudioSource& source = NewSource(second.get());
    source.SetLoop(true);
    source.Play();
    Run(1.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, oneSample);
}

TEST_F(AudioSourceTest, PlayFromAToBStopsWithinTenMillisecondsOfTheScheduledEnd)
{
    const struct
    {
        double from;
        double to;
    } cases[] = {{0.2, 0.45}, {0.0, 0.3333}, {0.5, 0.9071}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        AudioSource& source = NewSource(second.get());
        source.SetTime(c.from);
        source.Play();
        // The schedule is on the audio clock, not the clip's time: playing from 0.2 to 0.45 ends
        // 0.25 s from now.
        const double end = audio.DspTime() + c.to - c.from;
        source.SetScheduledEndTime(end);
        // The extra second ends the loop, and fails the checks below, if the source does not stop.
        while (source.IsPlaying() && audio.DspTime() < end + 1.0)
            driver.Step();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_NEAR(source.Time(), c.to, 0.010);
        // The end may fall inside a frame: 0.4071 s is about 24.4 frames, so the 25th step is the
        // first that can see it.
        EXPECT_LT(audio.DspTime() - end, 1.0 / 60.0 + oneSample)
            << "noticed in the frame the audio got there";
        EXPECT_EQ(LastOutput(), 0.0f);
        // Takes this speaker out of the mix before the next case; the source reference is dead
        // from here on.
        driver.world.DestroyImmediate(source.GetObject());
    }
}

TEST_F(AudioSourceTest, FadeCallbackFiresOnceWhenTheFadeCompletes)
{
    AudioSource& source = NewSource(second.get());
    // Keeps the one-second clip going through the 1.55 s this test runs.
    source.SetLoop(true);
    source.Play();
    int calls = 0;
    source.FadeVolume(0.0f, 0.5, [&] { ++calls; });
    Run(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(source.IsFading());
    EXPECT_NEAR(source.Volume(), 0.5f, 0.01f);
    // 0.55 s in total, three frames past the end of the fade.
    Run(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(source.IsFading());
    EXPECT_EQ(source.Volume(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a fade does not stop the clip";
    // Goes on well after completion, to catch a callback that repeats.
    Run(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioSourceTest, AReplacedOrCancelledFadeNeverCallsBack)
{
    AudioSource& source = NewSource(second.get());
    int firstCalls = 0;
    int secondCalls = 0;
    source.FadeVolume(0.0f, 0.5, [&] { ++firstCalls; });
    // Replaces the first fade before a frame has run. The run below outlasts both durations, so a
    // late first callback would be counted.
    source.FadeVolume(0.5f, 0.2, [&] { ++secondCalls; });
    Run(1.0);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);

    source.FadeVolume(1.0f, 0.5, [&] { ++firstCalls; });
    Run(0.1);
    // Setting the volume by hand cancels the fade 0.1 s in, and the second that follows covers the
    // time it would have completed.
    source.SetVolume(0.3f);
    Run(1.0);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
}

TEST_F(AudioSourceTest, AnInstantFadeSetsTheVolumeAndCallsBackNextFrame)
{
    AudioSource& source = NewSource(second.get());
    int calls = 0;
    source.FadeVolume(0.2f, 0.0, [&] { ++calls; });
    EXPECT_FLOAT_EQ(source.Volume(), 0.2f);
    // The callback is left to the next step, so code that starts an instant fade is not re-entered
    // from within FadeVolume.
    EXPECT_EQ(calls, 0);
    driver.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioSourceTest, AFadeCallbackMayDestroyItsSource)
{
    AudioSource& source = NewSource(second.get());
    AudioSource& other = NewSource(second.get());
    other.Play();
    World& world = driver.world;
    // The callback destroys the source it was given to, so whatever calls it must not touch that
    // source afterwards.
    source.FadeVolume(0.0f, 0.1, [&] { world.DestroyImmediate(source.GetObject()); });
    Run(0.2);
    // The other source must still be updated and playing after one was removed in the middle of a
    // frame.
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointDestroysItsObjectOnceTheClipEnded)
{
    Object& parent = driver.world.CreateObject("OneShotAudiosObj");
    AudioSource& source = AudioSource::PlayClipAtPoint(driver.world, *second, {1, 2, 3}, 0.5f, &parent);
    // The object is due to destroy itself, which would leave the source reference dangling; the
    // handle turns false instead and can be tested.
    const Handle<Object> object(source.GetObject());
    EXPECT_EQ(object->Name(), "One Shot Audio");
    EXPECT_EQ(object->Parent(), &parent);
    EXPECT_EQ(object->Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    // 0.9 s is short of the one-second clip, and the 0.2 s run after it crosses the end.
    Run(0.9);
    EXPECT_TRUE(object);
    Run(0.2);
    EXPECT_FALSE(object);
}

TEST_F(AudioSourceTest, AClipStillLoadingPlaysOnceLoaded)
{
    const auto loading = audio.LoadClip(test::AudioFixturePath(test::toneOggStereo.name));
    AudioSource& source = NewSource(loading.get());
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "counts as playing while it waits";
    // Loading takes real time, while the driver's frames do not wait for it, so the limit is on
    // the steady clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loading->LoadState() == AudioLoadState::Loading && std::chrono::steady_clock::now() < deadline)
    {
        EXPECT_EQ(source.Time(), 0.0);
        driver.Step();
        // Gives the loader real time to work between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(loading->LoadState(), AudioLoadState::Loaded);
    Run(0.1);
    EXPECT_TRUE(source.IsPlaying());
    // A loose bound, because playback begins at some frame after loading and not at a known one.
    EXPECT_GT(source.Time(), 0.05);
}

TEST_F(AudioSourceTest, ASourceStopsWhenItsClipGoes)
{
    for (const bool destroy : {true, false})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "unloaded");
        auto clip = AudioClip::FromSamples("doomed", test::Level(1, 48000, 0.25f), 1, 48000);
        AudioSource& source = NewSource(clip.get());
        source.Play();
        Run(0.1);
        if (destroy)
            clip.reset();
        else
            clip->Unload();
        // The source learns of the loss in a step; the second step then renders the silence that
        // is checked.
        driver.Step();
        EXPECT_FALSE(source.IsPlaying());
        driver.Step();
        EXPECT_EQ(LastOutput(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ApplicationPauseFreezesTheAudioClock)
{
    AudioSource& source = NewSource(second.get());
    source.Play();
    Run(0.2);
    driver.world.SetApplicationPause(true);
    EXPECT_TRUE(audio.IsPaused());
    // 30 frames pass while paused. The clock stays at 0.2 and does not catch up later, hence 0.4
    // at the end and not 0.9.
    Run(0.5);
    EXPECT_NEAR(audio.DspTime(), 0.2, oneSample);
    EXPECT_NEAR(source.Time(), 0.2, oneSample);
    driver.world.SetApplicationPause(false);
    Run(0.2);
    EXPECT_NEAR(source.Time(), 0.4, oneSample);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopWithIt)
{
    AudioSource& source = NewSource(second.get());
    source.Play();
    source.PlayOneShot(*blip, 1.0f);
    Run(0.05);
    // Both play at 0.25 of full scale, so the sum is 0.5.
    EXPECT_NEAR(LastOutput(), 0.5f, 1e-3f);
    Run(0.1);
    EXPECT_NEAR(LastOutput(), 0.25f, 1e-3f) << "the blip ended, the clip goes on";
    EXPECT_TRUE(source.IsPlaying());

    source.PlayOneShot(*blip, 0.5f);
    Run(0.05);
    // 0.25 + 0.5 * 0.25 = 0.375: the scale given to the one-shot applies to it alone.
    EXPECT_NEAR(LastOutput(), 0.375f, 1e-3f);
    // The second blip still has 0.05 s to go, so silence after this shows that Stop ends one-shots
    // too.
    source.Stop();
    driver.Step();
    EXPECT_EQ(LastOutput(), 0.0f);
}

TEST_F(AudioSourceTest, GroupsAndMutesSilenceASource)
{
    AudioSource& source = NewSource(second.get());
    source.SetLoop(true);
    source.SetOutputGroup(AudioGroup::Music);
    source.Play();
    Run(0.05);
    EXPECT_NEAR(LastOutput(), 0.25f, 1e-3f);
    audio.SetVolume(AudioGroup::Music, 0.5f);
    Run(0.05);
    // 0.25 * 0.5, the source's level times its group's volume.
    EXPECT_NEAR(LastOutput(), 0.125f, 1e-3f);
    audio.SetMute(AudioGroup::Music, true);
    Run(0.05);
    EXPECT_EQ(LastOutput(), 0.0f);
    // The group is audible again before the source is muted, so the silence that follows comes
    // from the source's own mute.
    audio.SetMute(AudioGroup::Music, false);
    source.SetMute(true);
    Run(0.05);
    EXPECT_EQ(LastOutput(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "muted, not stopped";
}

TEST_F(AudioSourceTest, DisablingASourceStopsIt)
{
    AudioSource& source = NewSource(second.get());
    source.Play();
    Run(0.1);
    // Takes effect at once, with no step, and rewinds as Stop does.
    source.GetObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source does not play";
}

TEST_F(AudioSourceTest, ClonesKeepTheSettingsButNotThePlayback)
{
    AudioSource& source = NewSource(second.get());
    source.SetVolume(0.4f);
    source.SetLoop(true);
    source.SetPitch(1.5f);
    source.SetOutputGroup(AudioGroup::Voiceover);
    // Playing at the time of the copy, so the last check can tell that playback was not carried
    // over.
    source.Play();
    Object& copy = driver.world.Instantiate(source.GetObject());
    auto* clone = copy.GetComponent<AudioSource>();
    ASSERT_NE(clone, nullptr);
    // The same clip, shared by pointer and not duplicated.
    EXPECT_EQ(clone->Clip(), second.get());
    EXPECT_FLOAT_EQ(clone->Volume(), 0.4f);
    EXPECT_TRUE(clone->Loop());
    EXPECT_FLOAT_EQ(clone->Pitch(), 1.5f);
    EXPECT_EQ(clone->OutputGroup(), AudioGroup::Voiceover);
    EXPECT_FALSE(clone->IsPlaying());
}

} // namespace
} // namespace engine
