/*
 * Checks how a task screen changes the volume of music that is already playing. The fixture starts
 * a looping track on a player registered as the app's background audio; each test then sets the
 * task's or lesson's flags, starts the screen and samples the volume during and after the fade.
 * The flags must be set before StartTask, because the fade begins on the screen's first frame.
 */
#include "tasks/framework/TaskScript.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "settings/Settings.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The background music as a task screen finds it: a music player with a looping track that
// plays at the music volume.
class TaskScriptBgMusicTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the world used below belongs to it.
        FrameworkTest::SetUp();
        Settings::SetMusicOn(true);
        // Ten seconds of mono sound at 44100 samples a second, far longer than the fades watched
        // here.
        std::vector<float> samples(44100 * 10);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
        track = engine::AudioClip::FromSamples("track", samples, 1, 44100);
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        auto& music = audio.AddComponent<AudioControlBase>();
        music.audioKind = AudioControlBase::AudioKind::Music;
        music.SetAudioSource(std::make_shared<StreamingAudioSourceInterop>("track.ogg", audio, false));
        PelluviaController::backgroundAudio = music;
        music.PlayAudio(track.get(), true, AudioControlBase::AudioKind::Music, -1.0f);
        driver.Step(frame);
    }

    AudioControlBase& Music() { return *PelluviaController::backgroundAudio; }
    float Volume() { return Music().audioSource()->volume(); }

    // The screen sets its task on its first frame; returns the volume right after.
    float StartTask()
    {
        AddProbe(0.0f);
        driver.Step(frame);
        return Volume();
    }

    // The player is handed a bare pointer to this clip, so the fixture owns it for the whole test.
    std::unique_ptr<engine::AudioClip> track;
};

TEST_F(TaskScriptBgMusicTest, ATaskWithoutMusicFadesItToSilenceOverHalfASecondAndKeepsItPlaying)
{
    task->isAllowBgMusic = false;
    const float start = StartTask();
    EXPECT_GT(start, 0.7f) << "the fade has only begun";
    Run(0.25);
    EXPECT_GT(Volume(), 0.0f);
    EXPECT_LT(Volume(), start);
    // 0.25 s and 0.3 s make 0.55 s, just past the fade of half a second.
    Run(0.3);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
    EXPECT_TRUE(Music().IsPlaying()) << "the track runs on, silent";
    EXPECT_FALSE(Music().IsPausing());
}

TEST_F(TaskScriptBgMusicTest, ATaskWithMusicFadesItInFromSilenceToTheMusicVolume)
{
    // The track already plays at the music volume after the set-up, so it is silenced first to
    // make a fade in visible.
    Music().audioSource()->SetVolume(0.0f);
    task->isAllowBgMusic = true;
    EXPECT_LT(StartTask(), 0.1f);
    Run(0.25);
    EXPECT_GT(Volume(), 0.0f);
    EXPECT_LT(Volume(), Music().musicVolume_);
    Run(0.3);
    EXPECT_FLOAT_EQ(Volume(), Music().musicVolume_);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(TaskScriptBgMusicTest, ASystemLessonLeavesTheMusicAlone)
{
    // The task forbids music, which would fade it out in an ordinary lesson. The wait of 0.6 s
    // outlasts such a fade, so an unchanged volume shows that none was started.
    lesson->isSystem = true;
    task->isAllowBgMusic = false;
    StartTask();
    Run(0.6);
    EXPECT_FLOAT_EQ(Volume(), Music().musicVolume_);
}

} // namespace
} // namespace pelluvia::test
