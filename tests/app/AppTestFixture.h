#pragma once

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/DeviceInfo.h"
#include "app/Logs.h"
#include "app/NeverSleep.h"
#include "app/PelluviaController.h"
#include "app/SafeAreaHelper.h"
#include "engagement/AvatarsScene.h"
#include "platform/AnalyticsClient.h"
#include "platform/LogRedactor.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pelluvia::test
{

// A world on a fake clock, a private data folder and preferences store, and every piece of
// the app frame's process-wide state reset before and after the test.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(root / "data");
        ASSERT_TRUE(Settings::OpenStore(root / "data" / "prefs.sqlite"));
    }

    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // Installs released (and dev-only) languages as the languages document would.
    static void InstallLanguages(std::vector<std::string> shortCodes, std::vector<std::string> fullCodes)
    {
        Localization::availableLangShortCodes = std::move(shortCodes);
        Localization::availableLangFullCodes = std::move(fullCodes);
    }

    engine::Preferences& Store() { return *Settings::Store(); }

    engine::LogCapture log;
    // Outlives the driver, so nothing its teardown writes is left behind.
    engine::ScopedTempFolder tempFolder{"pelluvia-app-test"};
    const std::filesystem::path root = tempFolder.Path();
    ::test::FrameDriver driver;
};

} // namespace pelluvia::test
