#pragma once

#include "tests/support/FrameDriver.h"
#include "tests/support/TestServer.h"

#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/DownloadLessonAssetsController.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace test
{

// A world on a fake clock, a fresh data folder and preferences store, and a loopback server
// that plays the production host. Everything is removed afterwards.
class StorageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEchoToStderr(false);
        const auto unique = std::to_string(std::random_device{}()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = std::filesystem::temp_directory_path() / ("pelluvia-storage-" + unique);
        std::filesystem::create_directories(folder);
        engine::FileSystem::SetDataFolder(folder / "data");
        pelluvia::Settings::ResetForTests();
        pelluvia::Settings::OpenStore(folder / "prefs" / "prefs.db");
        pelluvia::Storage::ResetForTests();
        pelluvia::DownloadScript::ResetForTests();
        pelluvia::DownloadLessonAssetsController::ResetForTests();
        pelluvia::Alphabet::ResetForTests();
        pelluvia::ServerHosts::RestoreDefaults();
        server = std::make_unique<TestServer>(folder / "server");
        server->Start();
        pelluvia::ServerHosts::production = server->Host();
    }

    void TearDown() override
    {
        server.reset();
        driver.reset();
        pelluvia::Settings::ResetForTests();
        pelluvia::ServerHosts::RestoreDefaults();
        pelluvia::DownloadScript::ResetForTests();
        engine::FileSystem::SetDataFolder({});
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Steps frames (1/60 s of fake time each) until `done` or 5 s of real time pass.
    bool RunUntil(const std::function<bool()>& done, double fakeSecondsPerFrame = 1.0 / 60.0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver->Step(fakeSecondsPerFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::filesystem::path DataFile(std::string_view relative) const
    {
        return folder / "data" / std::string(relative).substr(1);
    }

    std::filesystem::path folder;
    std::unique_ptr<FrameDriver> driver = std::make_unique<FrameDriver>();
    std::unique_ptr<TestServer> server;
};

} // namespace test
