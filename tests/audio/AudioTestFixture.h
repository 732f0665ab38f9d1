#pragma once

#include "app/AppConfig.h"
#include "app/AppStateController.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/AudioWiring.h"
#include "audio/BackgrdMusicController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/EncourageData.h"
#include "scores/PlayGamesScript.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia::test
{

// A world on a fake clock with the silent audio output, a private data folder and preferences
// store, and the players of the global controller built as start-up builds them. The
// process-wide state the players touch is reset around every test.
class AudioTest : public ::testing::Test
{
protected:
    static constexpr double frame = 1.0 / 60.0;

    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(root / "data");
        ASSERT_TRUE(Settings::OpenStore(root / "prefs.sqlite"));
        driver.Step();
    }

    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // The audio object of the global controller: the sound control, six voice-over players,
    // the music player, the background-music controller and the native player.
    void BuildPlayers()
    {
        engine::Object& audio = driver.world.CreateObject("AudioControl");
        PelluviaController::soundControl = audio.AddComponent<AudioSoundControl>();
        for (auto* channel :
             {&PelluviaController::voiceOverAudio, &PelluviaController::voiceOverAudio4KeyVerse,
              &PelluviaController::voiceOverAudio4BibleStory, &PelluviaController::voiceOverAudio4BibleHint,
              &PelluviaController::voiceoOver4Encouragement, &PelluviaController::voiceOver4Answers})
        {
            auto& player = audio.AddComponent<AudioControlBase>();
            player.audioKind = AudioControlBase::AudioKind::Voiceover;
            *channel = player;
        }
        PelluviaController::voiceoOver4Encouragement->isDuckOthers = true;
        auto& music = audio.AddComponent<AudioControlBase>();
        music.audioKind = AudioControlBase::AudioKind::Music;
        PelluviaController::backgroundAudio = music;
        PelluviaController::backgrdMusicController = audio.AddComponent<BackgrdMusicController>();
        AudioWiring::Connect(audio);
        PlatformAPIs::SetupBackgroundPlayback(music);
        driver.Step();
    }

    AudioSoundControl& Sound() { return *PelluviaController::soundControl; }
    AudioControlBase& Music() { return *PelluviaController::backgroundAudio; }
    AudioControlBase& Voice() { return *PelluviaController::voiceOverAudio; }
    BackgrdMusicController& Controller() { return *PelluviaController::backgrdMusicController; }

    // A quiet tone, decoded at once.
    static std::unique_ptr<engine::AudioClip> Tone(double seconds, int frequency = 44100,
                                                   std::string name = "tone")
    {
        std::vector<float> samples(static_cast<std::size_t>(seconds * frequency));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
        return engine::AudioClip::FromSamples(std::move(name), samples, 1, frequency);
    }

    // A fresh handle holding `clip` (not owned), on `object` or on a new object "sources".
    std::shared_ptr<StreamingAudioSourceInterop> NewSource(engine::AudioClip* clip, std::string url = "",
                                                           engine::Object* object = nullptr)
    {
        engine::Object& parent = object ? *object : driver.world.CreateObject("sources");
        auto handle = std::make_shared<StreamingAudioSourceInterop>(std::move(url), parent, true);
        handle->SetClip(clip);
        return handle;
    }

    // Fake seconds in frames of 1/60 s.
    void StepSeconds(double seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        driver.Steps(frames, frame);
    }

    // Frames of 1/60 s until `done`, with a short real pause per frame for the decoder threads
    // and the loopback server; false after `realSeconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10.0)
    {
        return driver.StepUntil(done, frame, std::chrono::microseconds(300),
                                std::chrono::duration<double>(realSeconds));
    }

    static std::filesystem::path AudioFixture(std::string_view name)
    {
        return ::test::FixturePath("audio", name);
    }

    // Copies an audio fixture to a path of the data folder ("/lessons/audios/1/a.ogg").
    void PutInData(std::string_view fixture, std::string_view relative)
    {
        const std::filesystem::path target = root / "data" / std::string(relative.substr(1));
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(AudioFixture(fixture), target,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    engine::LogCapture log;
    // Outlives the driver, so nothing its teardown writes is left behind.
    engine::ScopedTempFolder tempFolder{"pelluvia-audio-test"};
    const std::filesystem::path root = tempFolder.Path();
    ::test::FrameDriver driver;
};

} // namespace pelluvia::test
