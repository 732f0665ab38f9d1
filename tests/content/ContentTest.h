#pragma once

#include "app/AppConfig.h"
#include "app/DeviceInfo.h"
#include "app/PelluviaController.h"
#include "audio/AudioWiring.h"
#include "content/BibleRefCheck.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "devtools/BibleRefReport.h"
#include "player/PlayerWiring.h"
#include "platform/AnalyticsClient.h"
#include "scores/PlayGamesScript.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "social/User.h"
#include "storage/Storage.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia::test
{

// A private data folder and preferences store, the app version 2.0.300, scores of the
// current language, the current user's results folder, the layers above connected to the
// events of these classes as at start-up, and every process-wide state these classes touch
// reset around the test.
class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(root / "data");
        ASSERT_TRUE(Settings::OpenStore(root / "prefs.sqlite"));
        DeviceInfo::applicationVersion = "2.0.300";
        Scores::currLangScores = &Scores::LangScores(Settings::Language());
        Storage::SetResultsUser(User::GetCurrent().GetIdentifier());
        engine::Object& wiring = driver.world.CreateObject("Wiring");
        LessonResultScores::Connect(wiring);
        PlayerWiring::Connect(wiring);
        AudioWiring::Connect(wiring);
        BibleRefReport::Connect(wiring);
        AppRoot::session.didStart = true;
        Settings::SetLevelOfDifficulty(1);
    }

    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    static std::string Fixture(std::string_view name) { return ::test::FixtureText("content", name); }

    // Writes a file under the data folder (relative path beginning with "/").
    void WriteData(std::string_view relative, std::string_view text = "x")
    {
        const std::filesystem::path file = root / "data" / std::string(relative.substr(1));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    bool DataExists(std::string_view relative) const
    {
        return std::filesystem::exists(root / "data" / std::string(relative.substr(1)));
    }

    // Builds the catalogue from a fixture, forcing a rebuild.
    static void BuildCatalogue(std::string_view fixtureName)
    {
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(Fixture(fixtureName), true));
    }

    static std::vector<int> Numbers(const std::vector<std::shared_ptr<Lesson>>& list)
    {
        std::vector<int> numbers;
        for (const auto& lesson : list)
            numbers.push_back(lesson->number);
        return numbers;
    }

    static std::vector<std::string> EventNames()
    {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsClient::Instance().Events())
            names.push_back(event.name);
        return names;
    }

    // The last event of that name, or null.
    static const AnalyticsClient::Event* LastEvent(std::string_view name)
    {
        const auto& events = AnalyticsClient::Instance().Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    static std::string EventProperty(const AnalyticsClient::Event& event, std::string_view key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key && std::holds_alternative<std::string>(value))
                return std::get<std::string>(value);
        return "<absent>";
    }

    // On a memory file system where there is one: every preference write is a synced commit.
    static std::filesystem::path TempBase()
    {
        const std::filesystem::path memory = "/dev/shm";
        return std::filesystem::is_directory(memory) ? memory : std::filesystem::path();
    }

    engine::LogCapture log;
    // Outlives the driver, so nothing its teardown writes is left behind.
    engine::ScopedTempFolder tempFolder{"pelluvia-content-test", TempBase()};
    const std::filesystem::path root = tempFolder.Path();
    ::test::FrameDriver driver;
};

} // namespace pelluvia::test
