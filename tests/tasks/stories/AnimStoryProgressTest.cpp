#include "tasks/stories/AnimStoryProgress.h"

#include "audio/AudioControlBase.h"
#include "settings/Settings.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

class AnimStoryProgressTest : public FrameworkTest
{
protected:
    AnimStoryProgress& Bar(bool disableCCBtn = false)
    {
        engine::Object& owner = driver.world.CreateObject("Story");
        AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(owner, disableCCBtn);
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
};

// One part per timestamp, placed in percent of the story; only the parts with something to
// tap show their dot, and the star lights once the fill reaches the track's end.
TEST_F(AnimStoryProgressTest, PartsFollowTheTimestampsAndTheStarLightsAtTheEnd)
{
    AnimStoryProgress& bar = Bar();
    bar.InitCrystallCountAndPosition({0.0f, 5.0f, 15.0f}, 20.0f, {1});
    EXPECT_EQ(bar.DiamondPositionsPc(), (std::vector<float>{0.0f, 25.0f, 75.0f}));
    EXPECT_EQ(bar.ShownDots(), (std::vector<bool>{false, true, false}));
    bar.InitCrystallCountAndPosition({}, 20.0f, {});
    EXPECT_EQ(bar.DiamondPositionsPc().size(), 3u) << "an empty list changes nothing";

    bar.SetProgress(-5.0f);
    EXPECT_FLOAT_EQ(bar.Progress(), 0.0f);
    bar.SetProgress(60.0f);
    EXPECT_FALSE(bar.StarLit());
    bar.SetProgress(140.0f);
    EXPECT_FLOAT_EQ(bar.Progress(), 100.0f);
    EXPECT_TRUE(bar.StarLit());
}

// The caption button's state is stored the other way round as "hideHeaderText" and carries
// over to the next bar; without the button, subtitles are always on.
TEST_F(AnimStoryProgressTest, TheCaptionStateIsStoredAndCarriesOver)
{
    AnimStoryProgress& first = Bar();
    std::vector<bool> told;
    first.SubscribeOnOnCCBtnUnderline([&](bool value) { told.push_back(value); });
    first.SetCCBtnBright(false);
    EXPECT_TRUE(Settings::HasFlag("hideHeaderText"));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Bar().CCBtnBright()) << "the next story starts without subtitles";
    EXPECT_TRUE(Bar(true).CCBtnBright());
    first.SetCCBtnBright(true);
    EXPECT_FALSE(Settings::HasFlag("hideHeaderText"));
}

// The bar moves between its three resting places in 0.2 s.
TEST_F(AnimStoryProgressTest, TheBarMovesToItsRestingPlace)
{
    AnimStoryProgress& bar = Bar();
    EXPECT_EQ(bar.State(), AnimStoryProgress::ShowMode::hidden);
    EXPECT_LT(bar.RestingY(AnimStoryProgress::ShowMode::hidden),
              bar.RestingY(AnimStoryProgress::ShowMode::def));
    EXPECT_LT(bar.RestingY(AnimStoryProgress::ShowMode::def), bar.RestingY(AnimStoryProgress::ShowMode::up));
    bar.Show(AnimStoryProgress::ShowMode::up);
    Run(0.3);
    EXPECT_NEAR(bar.GetObject().LocalPosition().y, bar.RestingY(AnimStoryProgress::ShowMode::up), 0.01f);
}

// Seeking by a crystal asks the owner for the middle of its part, not as a drag; an index
// out of range asks nothing.
TEST_F(AnimStoryProgressTest, SeekingByACrystalAsksForTheMiddleOfItsPart)
{
    AnimStoryProgress& bar = Bar();
    struct Seek
    {
        float pct;
        int idx;
        bool drag;
    };
    std::vector<Seek> asked;
    bar.OnProgress = [&](float pct, int idx, bool drag) { asked.push_back({pct, idx, drag}); };
    bar.InitCrystallCountAndPosition({0.0f, 10.0f, 30.0f, 60.0f}, 100.0f, {});
    bar.SetProgressByCrystal(1);
    bar.SetProgressByCrystal(4);
    bar.SetProgressByCrystal(-1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].pct, 20.0f, 0.01f);
    EXPECT_EQ(asked[0].idx, 1);
    EXPECT_FALSE(asked[0].drag);
    EXPECT_NEAR(bar.Progress(), 20.0f, 0.01f);
}

// With the voice-over muted the shown bar makes room for the speaker button; un-muting hides
// it at the next frame and the track takes its room back. Hidden, the button stays on screen.
TEST_F(AnimStoryProgressTest, AMutedVoiceOverShowsTheSpeakerButton)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    PelluviaController::voiceOverAudio = &voice;
    AnimStoryProgress& bar = Bar();
    const float full = bar.TrackWidth();
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_FALSE(bar.SpeakerShown());
    voice.MuteAll(true);
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_TRUE(bar.SpeakerShown());
    EXPECT_FLOAT_EQ(bar.TrackWidth(), full - AnimStoryProgress::speakerButtonWidth);
    bar.Show(AnimStoryProgress::ShowMode::hidden);
    EXPECT_TRUE(bar.SpeakerShown()) << "the button stays above the screen's edge";
    bar.Show(AnimStoryProgress::ShowMode::def);
    voice.MuteAll(false);
    Run(0.05);
    EXPECT_FALSE(bar.SpeakerShown());
    EXPECT_FLOAT_EQ(bar.TrackWidth(), full);
    PelluviaController::voiceOverAudio = {};
}

} // namespace
} // namespace pelluvia::test
