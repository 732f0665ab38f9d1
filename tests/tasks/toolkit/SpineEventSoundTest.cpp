#include "tasks/toolkit/SpineAnimControl.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "tasks/toolkit/SpineLoader.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "settings/Localization.h"
#include "ui/text/IPelText.h"

#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
        voice = &driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
        PelluviaController::voiceOverAudio = voice;
        const std::vector<float> silence(44100, 0.0f);
        bellId = control->AddEventSound("sounds/bell.ogg",
                                        engine::AudioClip::FromSamples("bell", silence, 1, 44100));
    }

    void TearDown() override
    {
        PelluviaController::voiceOverAudio = {};
        FrameworkTest::TearDown();
    }

    // The source that plays the bell, or null once it is destroyed.
    StreamingAudioSourceInterop* Bell() const { return StreamingAudioSourceInterop::GetById(bellId); }

    // Whether the voice-over player started the bell as one of its extra sources.
    bool PlayedByTheVoiceOver() const
    {
        return std::find(voice->audioSorceIdxs.begin(), voice->audioSorceIdxs.end(), bellId) !=
               voice->audioSorceIdxs.end();
    }

    SpineAnimControl* control = nullptr;
    AudioControlBase* voice = nullptr;
    int bellId = 0;
};

// Events before the first text-box fill are ignored; later passes play
// the pre-loaded sound on one source, stopped when its animation completes.
TEST_F(SpineEventSoundTest, AnEventPlaysItsSoundOnOneSourceUntilItsAnimationCompletes)
{
    // Without tap areas the text-box fill gives up after 300 frames (5 s): events before it
    // are ignored.
    control->PlayAnim(0, "ring", true, 0.0f, 0.0f);
    Run(4.5);
    ASSERT_NE(Bell(), nullptr);
    EXPECT_FALSE(Bell()->isPlaying());
    EXPECT_FALSE(PlayedByTheVoiceOver());
    Run(0.75);
    ASSERT_NE(Bell(), nullptr);
    EXPECT_TRUE(Bell()->isPlaying());
    EXPECT_TRUE(PlayedByTheVoiceOver()) << "event sounds play through the voice-over player";
    EXPECT_FLOAT_EQ(Bell()->volume(), 0.5f) << "at the event's volume";
    EXPECT_EQ(control->spineAudiosForStopIdxs, (std::map<int, std::string>{{bellId, "ring"}}));
    Run(0.8);
    EXPECT_FALSE(Bell()->isPlaying()) << "the pass ended: its sound stopped";
    EXPECT_TRUE(control->spineAudiosForStopIdxs.empty());
    Run(0.1);
    EXPECT_TRUE(Bell()->isPlaying()) << "the next pass fires the event again";
    EXPECT_EQ(control->audios.size(), 1u) << "the same source plays again";
    EXPECT_EQ(voice->audioSorceIdxs.size(), 1u);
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
    EXPECT_FALSE(Bell()->isPlaying());
    control->DestroyAllAudioSrsOncePlay();
    Run(0.05);
    EXPECT_TRUE(control->audios.empty());
    EXPECT_EQ(Bell(), nullptr);
}

// The voice-over player's mute-all mutes event sounds; destroying the skeleton destroys
// its sources.
TEST_F(SpineEventSoundTest, EventSoundsFollowTheVoiceOversMuteAndDieWithTheSkeleton)
{
    voice->MuteAll(true);
    control->PlayAnim(0, "ring", true, 0.0f, 0.0f);
    Run(5.25);
    ASSERT_NE(Bell(), nullptr);
    EXPECT_TRUE(Bell()->isPlaying());
    const auto sources = control->GetObject().GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources.front()->IsMuted());
    driver.world.Destroy(control->GetObject());
    Run(0.05);
    EXPECT_EQ(Bell(), nullptr);
}

// A listener of the skeleton, subscribed after the controller, may point a firing to another
// sound or clear it: the controller plays what the firing names once every listener has run.
TEST_F(SpineEventSoundTest, TheControllerPlaysTheSoundTheListenersLeaveOnTheFiring)
{
    const int gongId = control->AddEventSound(
        "sounds/gong.ogg", engine::AudioClip::FromSamples("gong", std::vector<float>(44100, 0.0f), 1, 44100));
    engine::AnimationState& state =
        *control->GetObject().GetComponent<engine::SkeletonAnimation>()->GetState();
    bool silence = false;
    state.onEvent.Subscribe(control->GetObject(),
                            [&silence](engine::TrackEntry&, engine::Event& e)
                            {
                                e.audioPath = silence ? std::string() : std::string("sounds/gong.ogg");
                                e.volume = 1.0f;
                            });
    control->PlayAnim(0, "ring", true, 0.0f, 0.0f);
    Run(5.25);
    const StreamingAudioSourceInterop* gong = StreamingAudioSourceInterop::GetById(gongId);
    ASSERT_NE(gong, nullptr);
    EXPECT_TRUE(gong->isPlaying());
    EXPECT_FLOAT_EQ(gong->volume(), 1.0f) << "at the volume the listener gave";
    ASSERT_NE(Bell(), nullptr);
    EXPECT_FALSE(Bell()->isPlaying()) << "the skeleton's own sound was replaced";
    silence = true;
    control->StopSpineAudio("ring");
    Run(1.0);
    EXPECT_FALSE(StreamingAudioSourceInterop::GetById(gongId)->isPlaying());
    EXPECT_FALSE(Bell()->isPlaying()) << "a cleared firing sounds nothing";
}

// Two text boxes; "say" shows the text in the second, "unsay" (integer 2) clears it, and "ring"
// fires an event with a sound and a text naming the first box.
constexpr const char* teller = R"({
  "skeleton": {"width": 200, "height": 100},
  "bones": [{"name": "root"}],
  "slots": [{"name": "folder_1", "bone": "root", "attachment": "folder_1"},
            {"name": "folder_2", "bone": "root", "attachment": "folder_2"}],
  "skins": {"default": {
    "folder_1": {"folder_1": {"type": "boundingbox", "vertexCount": 4,
                              "vertices": [-90, -5, -10, -5, -10, 5, -90, 5]}},
    "folder_2": {"folder_2": {"type": "boundingbox", "vertexCount": 4,
                              "vertices": [10, -5, 90, -5, 90, 5, 10, 5]}}}},
  "events": {"show_folder_2": {"string": "Hello", "int": 1},
             "hide_folder_2": {"string": "Hello", "int": 2},
             "folder_1_bell": {"audio": "sounds/bell.ogg", "string": "Hello", "int": 1}},
  "animations": {
    "say": {"events": [{"time": 0.1, "name": "show_folder_2"}]},
    "unsay": {"events": [{"time": 0.1, "name": "hide_folder_2"}]},
    "ring": {"events": [{"time": 0.1, "name": "folder_1_bell"}]}
  }
})";

// A text event writes its translated text into the box its name holds when its integer is 1
// and clears it for any other value; an event with a sound plays it and shows no text.
TEST_F(SpineEventSoundTest, TextEventsFillTheBoxTheirNameHolds)
{
    SpineLoader::cSkeleton record;
    record.names = {"teller"};
    record.atlasTextures = {engine::Texture::Solid(16, 16, {1.0f, 1.0f, 1.0f, 1.0f})};
    record.AtlasMap = "teller.png\nsize: 16,16\nfilter: Linear,Linear\n";
    record.jsonSpine = teller;
    engine::Object& holder = driver.world.CreateObject("tellerHolder");
    engine::Object* built = nullptr;
    holder.AddComponent<SpineLoader>().LoadAnimatedSkeletons(
        {record}, [&](std::vector<engine::Object*> objects, auto) { built = objects.front(); });
    Run(0.5);
    ASSERT_NE(built, nullptr);
    auto* figure = built->GetComponent<SpineAnimControl>();
    ASSERT_NE(figure, nullptr);
    const auto box = [&](const char* slot)
    { return built->FindChild(slot)->GetComponentInChildren<IPelText>(); };
    ASSERT_NE(box("folder_1"), nullptr);
    ASSERT_NE(box("folder_2"), nullptr);
    const int tellerBell = figure->AddEventSound(
        "sounds/bell.ogg", engine::AudioClip::FromSamples("bell", std::vector<float>(44100, 0.0f), 1, 44100));
    figure->PlayAnim(0, "say", false, 0.0f, 0.0f);
    Run(0.3);
    ASSERT_TRUE(figure->isAnimationLoadFinished);
    EXPECT_EQ(box("folder_2")->Text(), engine::Utf::ToUtf16(Localization::Translate("Hello")));
    EXPECT_EQ(box("folder_1")->Text(), u"");
    figure->PlayAnim(0, "unsay", false, 0.0f, 0.0f);
    Run(0.3);
    EXPECT_EQ(box("folder_2")->Text(), u"");
    figure->PlayAnim(0, "ring", false, 0.0f, 0.0f);
    Run(0.3);
    EXPECT_EQ(box("folder_1")->Text(), u"");
    EXPECT_NE(std::find(voice->audioSorceIdxs.begin(), voice->audioSorceIdxs.end(), tellerBell),
              voice->audioSorceIdxs.end())
        << "its sound plays";
}

} // namespace
} // namespace pelluvia::test
