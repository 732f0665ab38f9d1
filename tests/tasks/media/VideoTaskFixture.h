/*
 * Runs video screens on a scripted source instead of real decoding. SetUp installs a factory that
 * logs each requested URL in `urls` and builds a fake source from `video`. The factory reads
 * `video` only when a source is made, so a test can still change the options after SetUp, for
 * example to make playback fail, if it does so before the video is opened. UseTask and AddVoice
 * are optional extras that a test calls once SetUp has run.
 */
#pragma once

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/Task.h"
#include "storage/Storage.h"
#include "tasks/media/VideoScreen.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/InputS.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"
#include "engine/video/FakeVideoSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pelluvia::test
{

// The framework fixture on a 1280 x 720 screen whose video screens play the fake back end:
// `video` frames at `rate` frames a second, failing as `video` says.
class VideoTaskTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        // The base goes first because `driver` is used right after it, and so that the screen
        // sizes assigned below have the last word.
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = 20.0f;
        // The lambda holds `this`, so it must not be called once the fixture is gone.
        VideoScreen::SetSourceFactory(
            [this](const std::string& url) -> std::unique_ptr<engine::VideoSource>
            {
                urls.push_back(url);
                return std::make_unique<engine::FakeVideoSource>(video);
            });
        // 100 frames at 10 a second last 10 s, so one frame is one percent: 2 s of playback reads
        // about 20 %.
        video.frames = 100;
        video.frameRate = 10.0;
        video.width = 160;
        video.height = 90;
    }

    void TearDown() override
    {
        VideoScreen::ResetForTests();
        ChoiceTaskTest::TearDown();
    }

    // The lesson's only task becomes `taskJson`, made the current one.
    void UseTask(const std::string& taskJson)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(taskJson)});
        // A failed assertion returns only from this helper, so a caller that must stop as well has
        // to check for fatal failures itself.
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    }

    // The voice-over player start-up builds, holding a 4 s recording for the task: `file` in
    // lesson 12's audio folder, as the task's "audio" "voiceover" names it.
    void AddVoice(const std::string& file = "reader.ogg")
    {
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        PelluviaController::soundControl = audio.AddComponent<AudioSoundControl>();
        auto& player = audio.AddComponent<AudioControlBase>();
        player.audioKind = AudioControlBase::AudioKind::Voiceover;
        PelluviaController::voiceOverAudio = player;
        std::ifstream in(::test::FixturePath("audio", "stream-4s.ogg"), std::ios::binary);
        const std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string path = "/lessons/audios/12/" + file;
        WriteData(path, tone);
        auto source = std::make_shared<StreamingAudioSourceInterop>(file, player.GetObject(), false);
        bool loaded = false;
        // The clip arrives through a callback, so frames are stepped until `loaded` is set; only
        // then does the player receive the source, with its clip already in place.
        Storage::GetAudioSource(path,
                                [&](std::unique_ptr<engine::AudioClip> clip)
                                {
                                    source->SetClip(std::move(clip));
                                    loaded = true;
                                });
        ASSERT_TRUE(driver.StepUntil([&] { return loaded; }, frame, std::chrono::microseconds(500),
                                     std::chrono::seconds(5)));
        player.SetAudioSource(std::move(source));
    }

    engine::FakeVideoSource::Options video;
    std::vector<std::string> urls;
};

} // namespace pelluvia::test
