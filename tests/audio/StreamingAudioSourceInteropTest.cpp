/*
 * Checks the handle that wraps an engine audio source: playing a segment, pausing, fading,
 * destroying and placing it in space. Handles are also found by a number in a static registry, so
 * destroying one by its number makes it invalid for whoever still holds it. The tests step
 * simulated time to just before and just after a moment of interest, since ends, fades and
 * callbacks happen as frames pass. The distance formulas are plain functions, checked first on
 * their own and then through the curve that a 3D position sets.
 */
#include "audio/StreamingAudioSourceInterop.h"

#include "tests/audio/AudioTestFixture.h"

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class StreamingAudioSourceInteropTest : public test::AudioTest
{
};

// A negative start plays from 0 and a negative end plays to the end of the clip. An end past the
// clip is cut to its length, so 2.0 to 12.0 stops at 10.0.
TEST_F(StreamingAudioSourceInteropTest, PlayFromToPlaysExactlyTheSegment)
{
    const struct Case
    {
        const char* what;
        double from;
        double to;
        double startsAt;
        double stopsAt; // clip position where it stops; -1: still playing after 9 s
    } cases[] = {
        {"a segment", 2.0, 3.5, 2.0, 3.5},
        {"an end beyond the clip plays to the end", 2.0, 12.0, 2.0, 10.0},
        {"no position and no end", -1.0, -1.0, 0.0, 10.0},
    };
    const auto clip = Tone(10.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto source = NewSource(clip.get());
        source->Play(c.from, c.to);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), c.startsAt, 1e-3);
        // Stops 0.1 s short of the end, then the next step goes 0.1 s past it. For the segment
        // from 2.0 to 3.5 that is 1.4 s and then 1.6 s.
        StepSeconds(c.stopsAt - c.startsAt - 0.1);
        EXPECT_TRUE(source->isPlaying());
        StepSeconds(0.2);
        EXPECT_FALSE(source->isPlaying());
        // After the end the time stays where playing stopped and does not jump back to the start.
        EXPECT_NEAR(source->time(), c.stopsAt, 0.02);
        EXPECT_FALSE(source->isPausing()) << "a clip that ends keeps the pause flag as it was";
        source->Destroy();
    }
}

TEST_F(StreamingAudioSourceInteropTest, PauseFlagFollowsPauseAndTheCallsThatClearIt)
{
    const auto clip = Tone(5.0);
    const struct Case
    {
        const char* what;
        // Each entry is one call that has to clear the pause flag. Only the first two also make
        // the source play again.
        std::function<void(StreamingAudioSourceInterop&)> clear;
        bool playingAfter;
    } cases[] = {
        {"UnPause", [](StreamingAudioSourceInterop& s) { s.UnPause(); }, true},
        {"Play", [](StreamingAudioSourceInterop& s) { s.Play(-1.0, -1.0); }, true},
        {"Stop", [](StreamingAudioSourceInterop& s) { s.Stop(); }, false},
        {"Destroy", [](StreamingAudioSourceInterop& s) { s.Destroy(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto source = NewSource(clip.get());
        // A new source for each case, so the flag left by one call cannot hide a failure of the
        // next.
        source->Play(-1.0, -1.0);
        StepSeconds(0.5);
        source->Pause();
        EXPECT_TRUE(source->isPausing());
        EXPECT_FALSE(source->isPlaying());
        const double pausedAt = source->time();
        StepSeconds(0.5);
        EXPECT_NEAR(source->time(), pausedAt, 1e-6) << "a paused source stands still";
        // After Destroy the handle object is still held by this test, so its flags can be read and
        // have to give false.
        c.clear(*source);
        EXPECT_FALSE(source->isPausing());
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
    }
}

TEST_F(StreamingAudioSourceInteropTest, DestroyInvalidatesTheIdForEverybodyOnce)
{
    const auto clip = Tone(2.0);
    engine::Object& object = driver.world.CreateObject("holder");
    const auto source = NewSource(clip.get(), "http://host/lessons/audios/3/voice.ogg?file_ts=5", &object);
    const int id = source->Id();
    ASSERT_NE(id, 0);
    EXPECT_EQ(StreamingAudioSourceInterop::GetById(id), source.get());
    EXPECT_EQ(StreamingAudioSourceInterop::GetAudioSorceCount(), 1);
    // The callbacks add different amounts so that one number tells what ran. 1 is a single call
    // with the handle already invalid, 100 would be a call while it was still valid, and 1000
    // would come from the callback that was unsubscribed.
    int calls = 0;
    source->SubscribeInvalidated([&calls](StreamingAudioSourceInterop& handle)
                                 { calls += handle.IsValid() ? 100 : 1; });
    const int dropped =
        source->SubscribeInvalidated([&calls](StreamingAudioSourceInterop&) { calls += 1000; });
    source->UnsubscribeInvalidated(dropped);
    ASSERT_EQ(object.GetComponents<engine::AudioSource>().size(), 1u);
    source->Play(-1.0, -1.0);

    // Goes through the registry and not through the handle. The holder's own pointer stays usable
    // but reads as invalid, with ID 0, and cannot play.
    StreamingAudioSourceInterop::DestroyById(id);
    EXPECT_FALSE(source->IsValid());
    EXPECT_EQ(source->Id(), 0);
    EXPECT_EQ(StreamingAudioSourceInterop::GetById(id), nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isCanPlay());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(StreamingAudioSourceInterop::GetAudioSorceCount(), 0);
    EXPECT_TRUE(object.GetComponents<engine::AudioSource>().empty()) << "the object stays, the source goes";

    // The ID is already 0 here, and a second call must not notify the subscribers again.
    source->Destroy();
    EXPECT_EQ(calls, 1) << "destroying twice is harmless";
}

// Calls with an ID that nobody has are ignored, and looking one up gives null.
TEST_F(StreamingAudioSourceInteropTest, UnknownIdsAndMissingClipsReadAsNothing)
{
    StreamingAudioSourceInterop::PauseById(987654);
    StreamingAudioSourceInterop::UnPauseById(987654);
    StreamingAudioSourceInterop::DestroyById(987654);
    EXPECT_EQ(StreamingAudioSourceInterop::GetById(987654), nullptr);

    // A handle without a clip is still valid, so IsValid() does not tell whether there is
    // something to play; isCanPlay() does. Its duration is 0 and Play leaves it silent.
    const auto empty = NewSource(nullptr);
    EXPECT_TRUE(empty->IsValid());
    EXPECT_EQ(empty->duration(), 0.0);
    EXPECT_FALSE(empty->isCanPlay());
    empty->Play(1.0, 2.0);
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(StreamingAudioSourceInteropTest, OwnedClipLivesAsLongAsTheHandlePlaysIt)
{
    auto owned = Tone(3.0);
    // Taken before the move, because the local pointer cannot be relied on afterwards.
    engine::AudioClip* raw = owned.get();
    const auto source = NewSource(nullptr);
    // A moved clip passes into the handle's ownership, while the raw pointer given further down
    // stays owned by the test. Either way clip() returns the clip set last.
    source->SetClip(std::move(owned));
    EXPECT_EQ(source->clip(), raw);
    EXPECT_NEAR(source->duration(), 3.0, 1e-3);
    const auto other = Tone(1.0);
    source->SetClip(other.get());
    EXPECT_EQ(source->clip(), other.get());
}

TEST_F(StreamingAudioSourceInteropTest, FadeReachesItsTargetThenCallsBackAndKeepsPlaying)
{
    const auto clip = Tone(5.0);
    const auto source = NewSource(clip.get());
    source->SetVolume(1.0f);
    source->Play(-1.0, -1.0);
    int called = 0;
    source->DoFade(0.0f, 0.5f, [&called] { ++called; });
    StepSeconds(0.25);
    // Half of the 0.5 s has passed. A circular ease-in has then covered 1 - sqrt(1 - 0.25), about
    // 0.13 of the way, so the volume is near 0.87.
    EXPECT_GT(source->volume(), 0.0f);
    // A circular ease-in is slow at first: halfway it is still above the linear 0.5.
    EXPECT_GT(source->volume(), 0.5f);
    EXPECT_EQ(called, 0);
    // Brings the total to 0.6 s, past the end of the fade. The target is met exactly and the
    // callback runs once, but a volume of 0 does not stop the source.
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(StreamingAudioSourceInteropTest, AVolumeSetDuringAFadeEndsTheFadeWithoutItsCallback)
{
    const auto clip = Tone(5.0);
    const auto source = NewSource(clip.get());
    source->SetVolume(1.0f);
    source->Play(-1.0, -1.0);
    int called = 0;
    source->DoFade(0.0f, 0.5f, [&called] { ++called; });
    StepSeconds(0.2);
    source->SetVolume(0.7f);
    // The total is now 0.8 s, beyond the 0.5 s fade. A fade still running would have pulled the
    // volume to 0 and called back.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_EQ(called, 0);
}

TEST_F(StreamingAudioSourceInteropTest, DestroyAudioWhenFinishedWaitsForTheEndThenCallsBack)
{
    const auto clip = Tone(1.0);
    engine::Component& owner = driver.world.CreateObject("owner").AddComponent<AudioControlBase>();
    const auto source = NewSource(clip.get());
    source->Play(-1.0, -1.0);
    bool called = false;
    source->DestroyAudioWhenFinished(owner, [&called] { called = true; });
    StepSeconds(0.5);
    source->Pause();
    StepSeconds(1.0);
    EXPECT_FALSE(called) << "a paused sound is waited for";
    source->UnPause();
    StepSeconds(0.7);
    EXPECT_TRUE(called);
    EXPECT_FALSE(source->IsValid());
}

// The distance is given as a fraction of the range, so 0.5 is 50 units and 0.1 is 10. Linear at 50
// gives 1 - (50 - 1) / (100 - 1), about 0.505; inverse at 10 gives 1 / (1 + (10 - 1)) = 0.1;
// exponential gives 10 to the power of -1. A fraction of 0 lies nearer than the reference distance
// and still has to give full gain, and 2.0 lies beyond the range and gives 0, not a negative gain.
TEST_F(StreamingAudioSourceInteropTest, RolloffFormulas)
{
    const struct Case
    {
        const char* what;
        float (*formula)(float, float, float, float);
        float distance01;
        float expected;
    } cases[] = {
        {"linear at the reference distance", &StreamingAudioSourceInterop::linearRolloff, 0.0f, 1.0f},
        {"linear halfway", &StreamingAudioSourceInterop::linearRolloff, 0.5f, 1.0f - 49.0f / 99.0f},
        {"linear beyond the range", &StreamingAudioSourceInterop::linearRolloff, 2.0f, 0.0f},
        {"inverse at the reference distance", &StreamingAudioSourceInterop::inverseRolloff, 0.0f, 1.0f},
        {"inverse at 10 units", &StreamingAudioSourceInterop::inverseRolloff, 0.1f, 1.0f / 10.0f},
        {"exponential at 10 units", &StreamingAudioSourceInterop::expRolloff, 0.1f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reference distance 1, factor 1, range 100.
        EXPECT_NEAR(c.formula(c.distance01, 1.0f, 1.0f, 100.0f), c.expected, 1e-5f);
    }
}

// The curve's keys are fractions of the 500 units. Key 10 lies at 0.01, which is 5 units, where
// the inverse formula gives 1 / (1 + (5 - 1)) = 0.2. The last key is at 0.9, or 450 units, short
// of the full range.
TEST_F(StreamingAudioSourceInteropTest, Position3dSetsAnInverseCurveOver500Units)
{
    const auto source = NewSource(nullptr);
    source->SetPosition3d({3.0f, 4.0f, 5.0f});
    const auto& spatial = source->SpatialSettings();
    ASSERT_EQ(spatial.rolloffCurve.size(), 104u);
    EXPECT_FLOAT_EQ(spatial.rolloffCurve.front().gain, 1.0f);
    EXPECT_NEAR(spatial.rolloffCurve[10].gain, 1.0f / 5.0f, 1e-5f) << "t 0.01 is 5 units";
    EXPECT_NEAR(spatial.rolloffCurve.back().distance01, 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(spatial.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(spatial.dopplerLevel, 0.0f);
    EXPECT_FLOAT_EQ(spatial.maxDistance, 500.0f);
    // The position is written to the object that carries the source, so it is read back from there
    // and not from the spatial settings.
    const engine::Object* object = driver.world.Find("sources");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Position(), engine::Vec3(3.0f, 4.0f, 5.0f));
}

} // namespace
} // namespace pelluvia
