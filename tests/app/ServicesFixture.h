#pragma once

#include "tests/app/AppTestFixture.h"
#include "tests/support/TestServer.h"

#include "app/PlatformAPIs.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeepLinkEvents.h"
#include "platform/DesktopActivity.h"
#include "platform/PlatformSettings.h"
#include "platform/SystemBrowser.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "storage/LocalizationFiles.h"
#include "storage/Storage.h"
#include "storage/StorageWiring.h"

#include "engine/io/FileSystem.h"
#include "engine/resources/Resources.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace pelluvia::test
{

// The app frame's fixture (every static state of the app reset around the test) plus what the
// server-facing services need: a loopback server playing the staging host (the API server
// setting is staging, so fetches go straight to it); built-in resources in a folder of the
// test; and the root component `main`.
class ServicesTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        server = std::make_unique<::test::TestServer>(root / "server");
        server->Start();
        ServerHosts::staging = server->Host();
        Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(root / "resources");
        main = &driver.world.CreateObject("Main").AddComponent<Main>();
        PelluviaController::mainScript = main;
        StorageWiring::Connect(main->GetObject());
    }

    void TearDown() override
    {
        server.reset();
        AppTest::TearDown();
    }

    // A built-in resource file ("Preloaded/app_texts.any.tsv").
    void SetResource(const std::string& name, std::string_view content)
    {
        ASSERT_TRUE(engine::FileSystem::WriteText(root / "resources" / name, content));
    }
    // A file of the data folder at a relative path ("/api/v6/a.json").
    std::filesystem::path DataFile(std::string_view relative) const
    {
        return root / "data" / std::string(relative).substr(1);
    }

    // Steps frames of `fakeSeconds` each, with `realPause` of real time between them for the
    // loopback server and the workers, until `done`; false after 60 s of real time, a bound for
    // a test that hangs only: a whole start on a loaded machine takes well over 5 s. Waits that
    // race the server on the fake clock need a pause long enough for a loaded machine.
    bool RunUntil(const std::function<bool()>& done, double fakeSeconds = 1.0 / 60.0,
                  std::chrono::microseconds realPause = std::chrono::microseconds(200))
    {
        return driver.StepUntil(done, fakeSeconds, realPause, std::chrono::seconds(60));
    }

    // Events of that name recorded by the analytics stand-in.
    std::vector<AnalyticsClient::Event> Events(std::string_view name) const
    {
        std::vector<AnalyticsClient::Event> found;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == name) found.push_back(event);
        return found;
    }
    static std::string Text(const AnalyticsClient::Properties& properties, std::string_view key)
    {
        for (const auto& [name, value] : properties)
            if (name == key)
                return std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                                  : "<not text>";
        return "<absent>";
    }
    static bool Has(const AnalyticsClient::Properties& properties, std::string_view key)
    {
        for (const auto& entry : properties)
            if (entry.first == key) return true;
        return false;
    }

    std::unique_ptr<::test::TestServer> server;
    Main* main = nullptr;
};

} // namespace pelluvia::test
