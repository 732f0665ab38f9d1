#pragma once

#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestServer.h"

#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"
#include "storage/Unzipper.h"

#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace test
{

// A world on a fake clock, a fresh data folder and preferences store, and a loopback server
// that plays the production host. Everything is removed afterwards, and the shared archive
// limits a test may lower are put back as they were.
class StorageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedMaxEntries = pelluvia::Unzipper::maxEntries;
        savedMaxTotalBytes = pelluvia::Unzipper::maxTotalBytes;
        engine::FileSystem::SetDataFolder(folder / "data");
        ::test::ResetAppState();
        pelluvia::Settings::OpenStore(folder / "prefs" / "prefs.db");
        server = std::make_unique<TestServer>(folder / "server");
        server->Start();
        pelluvia::ServerHosts::production = server->Host();
    }

    void TearDown() override
    {
        server.reset();
        driver.reset();
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
        pelluvia::Unzipper::maxEntries = savedMaxEntries;
        pelluvia::Unzipper::maxTotalBytes = savedMaxTotalBytes;
    }

    // Steps frames (1/60 s of fake time each) until `done`, or false after 60 s of real time: a
    // bound for a test that hangs, not a time any wait relies on.
    bool RunUntil(const std::function<bool()>& done, double fakeSecondsPerFrame = 1.0 / 60.0)
    {
        return driver->StepUntil(done, fakeSecondsPerFrame, std::chrono::microseconds(200),
                                 std::chrono::seconds(60));
    }

    std::filesystem::path DataFile(std::string_view relative) const
    {
        return folder / "data" / std::string(relative).substr(1);
    }

    // Declared first: mutes and collects the log until the server and driver are gone.
    engine::LogCapture log;
    engine::ScopedTempFolder tempFolder{"pelluvia-storage"};
    const std::filesystem::path folder = tempFolder.Path();
    std::unique_ptr<FrameDriver> driver = std::make_unique<FrameDriver>();
    std::unique_ptr<TestServer> server;

private:
    std::uint64_t savedMaxEntries = 0;
    std::uint64_t savedMaxTotalBytes = 0;
};

} // namespace test
