/*
 * Checks what happens to a task's voice-over when its recording is absent and when an answer
 * voice-over starts over it. Setup publishes a sound control and two voice-over players through
 * the static PelluviaController fields, then writes one recording under two file names. Each test
 * first gives the task player a source, with or without a clip, and only then runs a probe task,
 * so the task finds the source already in place.
 */
#include "tests/tasks/framework/FrameworkFixture.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "storage/Storage.h"
#include "tests/support/SourceDir.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pelluvia::test
{
namespace
{

// The task's voice-over as the screen starts it, and the answer voice-over over it, with the
// sound control and the players start-up builds.
class TaskVoiceoverTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first because the lines below use the world, the task and the
        // lesson.
        FrameworkTest::SetUp();
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        PelluviaController::soundControl = audio.AddComponent<AudioSoundControl>();
        // The loop takes the addresses of the static fields, so each pass creates a separate
        // player and stores it in its own field.
        for (auto* channel : {&PelluviaController::voiceOverAudio, &PelluviaController::voiceOver4Answers})
        {
            auto& player = audio.AddComponent<AudioControlBase>();
            player.audioKind = AudioControlBase::AudioKind::Voiceover;
            *channel = player;
        }
        task->voiceoverAudioPath = "task.ogg";
        // Binary mode keeps the audio bytes unchanged on platforms that translate line endings.
        std::ifstream in(::test::FixturePath("audio", "stream-4s.ogg"), std::ios::binary);
        tone = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteData("/lessons/audios/12/task.ogg", tone);
        WriteData(lesson->audiosPath + "answer.ogg", tone);
    }

    AudioControlBase& Voice() { return *PelluviaController::voiceOverAudio; }

    // The scene's preload of the task voice-over: a source with the recording, or without one.
    void PreloadVoice(bool withClip)
    {
        auto source = std::make_shared<StreamingAudioSourceInterop>("task.ogg", Voice().GetObject(), false);
        if (withClip)
        {
            // The clip arrives through a callback, so the driver is stepped until the flag is set,
            // for at most five seconds. The source is handed to the player only after that,
            // already holding its clip.
            bool loaded = false;
            Storage::GetAudioSource("/lessons/audios/12/task.ogg",
                                    [&](std::unique_ptr<engine::AudioClip> clip)
                                    {
                                        source->SetClip(std::move(clip));
                                        loaded = true;
                                    });
            ASSERT_TRUE(driver.StepUntil([&] { return loaded; }, frame, std::chrono::microseconds(500),
                                         std::chrono::seconds(5)));
        }
        Voice().SetAudioSource(std::move(source));
    }

    ProbeTaskScript& RunProbe()
    {
        ProbeTaskScript& probe = AddProbe(0.0f);
        driver.Step(frame);
        probe.RunTaskSafe(true);
        Run(1.0);
        return probe;
    }

    std::string tone;
};

TEST_F(TaskVoiceoverTest, AVoiceoverWithoutARecordingIsSkippedWithAWarningAndItsSourceRemoved)
{
    PreloadVoice(false);
    RunProbe();
    // The count must be exactly one, so a warning repeated on later frames fails as well.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PlayTaskVoiceOver clip is NULL!"), 1);
    EXPECT_EQ(Voice().audioSource(), nullptr) << "the silent source is not left for the next task";
}

TEST_F(TaskVoiceoverTest, AnAnswerVoiceoverFadesTheTaskVoiceoverInsteadOfPausingIt)
{
    PreloadVoice(true);
    ProbeTaskScript& probe = RunProbe();
    ASSERT_TRUE(Voice().IsPlaying());
    // Kept so that the volume is later read from the source that was playing before the answer
    // began.
    const auto source = Voice().audioSource();
    ASSERT_TRUE(source);
    // The routing check applies only when a sound control with a voice group exists; otherwise it
    // is skipped.
    if (const AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->voiceGroup)
    {
        EXPECT_EQ(source->outputGroup(), *sound->voiceGroup) << "the task voice-over goes to the voice group";
    }

    probe.playVoiceover4Answer("answer.ogg");
    EXPECT_TRUE(probe.isAnswerVoiceoverPlaying);
    // The limit sits a little above the fade's target: a volume of 0.015 already ends the wait, so
    // the exact value 0.01 need not be reached.
    EXPECT_TRUE(driver.StepUntil([&] { return source->volume() < 0.02f; }, frame,
                                 std::chrono::microseconds(500), std::chrono::seconds(5)))
        << "the task voice-over fades to 0.01";
    // Low volume alone would not rule out a pause, so the playing state is checked too.
    EXPECT_TRUE(Voice().IsPlaying()) << "faded, still playing";
}

} // namespace
} // namespace pelluvia::test
