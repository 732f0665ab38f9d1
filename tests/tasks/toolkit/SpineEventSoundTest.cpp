#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineLoader.h"

#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

// A one-bone skeleton whose 1 s animation "ring" fires the event "bell" (audio
// "sounds/bell.ogg") at 0.1 s.
constexpr const char* ringer = R"({
  "skeleton": {"width": 40, "height": 40},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"width": 40, "height": 40}}}},
  "events": {"bell": {"audio": "sounds/bell.ogg", "volume": 0.5}},
  "animations": {
    "ring": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}},
             "events": [{"time": 0.1, "name": "bell"}]},
    "still": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}}
  }
})";

class SpineEventSoundTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        SpineLoader::cSkeleton record;
        record.names = {"ringer"};
        auto page = engine::Texture::Solid(64, 64, {1.0f, 1.0f, 1.0f, 1.0f});
        record.atlasTextures = {page};
        record.AtlasMap =
            "ringer.png\nsize: 64,64\nfilter: Linear,Linear\nbody\n  xy: 0, 0\n  size: 40, 40\n";
        record.jsonSpine = ringer;
        engine::Object& holder = driver.world.CreateObject("holder");
        engine::Object* built = holder.AddComponent<SpineLoader>().BuildOne(record);
        ASSERT_NE(built, nullptr);
        control = built->GetComponent<SpineAnimControl>();
        ASSERT_NE(control, nullptr);
        const std::vector<float> silence(44100, 0.0f);
        bell = engine::AudioClip::FromSamples("bell", silence, 1, 44100);
        control->audios.emplace("sounds/bell.ogg", bell);
    }

    // The source that plays the bell, or null.
    engine::AudioSource* Bell() const
    {
        for (engine::AudioSource* source : control->GetObject().GetComponents<engine::AudioSource>())
            if (source->Clip() == bell.get()) return source;
        return nullptr;
    }

    SpineAnimControl* control = nullptr;
    std::shared_ptr<engine::AudioClip> bell;
};

// Events before the first text-box fill are ignored; later passes play
// the pre-loaded sound on one source, stopped when its animation completes.
TEST_F(SpineEventSoundTest, AnEventPlaysItsSoundOnOneSourceUntilItsAnimationCompletes)
{
    // Without tap areas the text-box fill gives up after 300 frames (5 s): events before it
    // are ignored.
    control->PlayAnim(0, "ring", true, 0.0f, 0.0f);
    Run(4.5);
    EXPECT_EQ(Bell(), nullptr);
    Run(0.75);
    ASSERT_NE(Bell(), nullptr);
    EXPECT_TRUE(Bell()->IsPlaying());
    EXPECT_EQ(control->EventSoundSources(), 1u);
    Run(0.8);
    EXPECT_FALSE(Bell()->IsPlaying()) << "the pass ended: its sound stopped";
    Run(0.1);
    EXPECT_TRUE(Bell()->IsPlaying()) << "the next pass fires the event again";
    EXPECT_EQ(control->EventSoundSources(), 1u) << "the same source plays again";
}

// A muted skeleton plays no pre-loaded sound; clean-up forgets every sound.
TEST_F(SpineEventSoundTest, AMutedSkeletonPlaysNoSound)
{
    control->PlayAnim(0, "ring", true, 0.0f, 0.0f);
    Run(5.25);
    ASSERT_NE(Bell(), nullptr);
    control->muteSpineAudio = true;
    control->StopSpineAudio("ring");
    Run(1.0);
    EXPECT_FALSE(Bell()->IsPlaying());
    control->DestroyAllAudioSrsOncePlay();
    Run(0.05);
    EXPECT_EQ(control->EventSoundSources(), 0u);
    EXPECT_TRUE(control->audios.empty());
    EXPECT_EQ(Bell(), nullptr);
}

} // namespace
} // namespace pelluvia::test
