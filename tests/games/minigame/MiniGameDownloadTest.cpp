/*
 * Loads the sample bundle over HTTP from a test server and checks what the game reports on the
 * way. SetUp publishes the bundle and registers the controller template, Load starts
 * MainController::LoadMiniGame with a server address, and the tests then step frames until the
 * load callback has been counted. The server can be scripted to stall, fail or cut the answer
 * short, which separates a failed transfer from a bundle that arrived and was refused.
 */
#include "games/minigame/LoadGameController.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MiniGamePrefabs.h"

#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Templates.h"

#include "tests/storage/StorageFixture.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using pelluvia::Korvel2d::LoadGameController;
using pelluvia::Korvel2d::MainController;
using pelluvia::Korvel2d::MCtrl;
using test::TestServer;

// The task's way in: the bundle downloaded from the content server, checked by its hash.
class MiniGameDownloadTest : public test::StorageFixture
{
protected:
    void SetUp() override
    {
        // Goes first because the driver and the server used below belong to StorageFixture.
        StorageFixture::SetUp();
        engine::World& world = driver->world;
        world.GetOrAddSystem<engine::Physics>();
        world.GetOrAddSystem<engine::Templates>().Register(
            "Prefabs/MainController",
            [](engine::World& w, engine::Object* parent) -> engine::Object&
            { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
        bundle = engine::FileSystem::ReadBytes(test::SourceDir() /
                                               "content-build/server/minigames/linux_lost_sheep")
                     .value_or(std::vector<std::uint8_t>());
        // An unreadable file was turned into an empty vector above and is caught here. A fatal
        // failure in SetUp keeps the test body from running, so no test goes on to serve an empty
        // bundle.
        ASSERT_FALSE(bundle.empty());
        server->SetFile(path, bundle);
    }

    // Starts the game from the server; the calls of the load callback are counted.
    void Load(const std::string& sha)
    {
        // Returns while the download is still under way. The callback comes during later frames
        // and writes to the fixture's members, which is why the tests wait for calls to rise
        // before they read result.
        MainController::LoadMiniGame(
            true, false, "lost_sheep", server->Url(path), false,
            [this](bool loaded)
            {
                ++calls;
                result = loaded;
            },
            sha);
    }

    const std::string path = "/minigames/linux_lost_sheep";
    std::vector<std::uint8_t> bundle;
    int calls = 0;
    bool result = false;
};

TEST_F(MiniGameDownloadTest, ADownloadedBundleWithItsHashBuildsTheLevelAndReportsProgress)
{
    std::vector<float> progress;
    LoadGameController::ProgressEvent.Subscribe(driver->world.CreateObject("listener"),
                                                [&](float value) { progress.push_back(value); });
    // Half the bundle arrives, then the rest once the test lets it: the bar stands halfway.
    server->Script(path, TestServer::Fault::HalfThenStall);
    Load(engine::Hash::Sha256Hex(bundle));
    // Waits for a value above zero and not just for any value, because the first report is 0.0 and
    // arrives before there is data to speak of.
    ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back() > 0.0f; }));
    // The first value above zero may stand for only part of the half that was sent. A few more
    // frames let the rest of it be counted before the bar is compared with 0.5.
    driver->Steps(3);
    EXPECT_NEAR(progress.back(), 0.5f, 0.01f);
    EXPECT_EQ(calls, 0);
    server->Release();
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    // Checks the whole history, so a bar that jumped back at any moment would fail even though it
    // ended at 1.0.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    engine::Object* root = MCtrl::state.miniGameObj.Get();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->FindDeep("lost_sheep"));
    EXPECT_TRUE(root->FindDeep("AnimatedPlayer"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(MiniGameDownloadTest, AFailedOrMismatchedDownloadReportsFalseOnceAndBuildsNoLevel)
{
    // A download that failed may come right next time; a bundle that arrived and was refused is
    // damaged content, told apart so the task does not fetch it again.
    struct Case
    {
        const char* name;
        TestServer::Fault fault;
        bool wrongHash;
        bool damagedBytes;
        // True for the cases in which all bytes arrived and were then turned down. Only these are
        // expected to raise bundleRefused; a failed transfer reports false and nothing more.
        bool refused;
    };
    std::vector<std::string> refusals;
    // Subscribed once, outside the loop. Inside it, every pass would add another listener and
    // later refusals would be counted several times.
    LoadGameController::bundleRefused.Subscribe(driver->world.CreateObject("listener"),
                                                [&](std::string_view uri) { refusals.emplace_back(uri); });
    for (const Case& c : {Case{"missing", TestServer::Fault::NotFound, false, false, false},
                          Case{"server error", TestServer::Fault::ServerError, false, false, false},
                          Case{"cut off", TestServer::Fault::Truncate, false, false, false},
                          Case{"wrong hash", TestServer::Fault::None, true, false, true},
                          Case{"not an archive", TestServer::Fault::None, false, true, true}})
    {
        SCOPED_TRACE(c.name);
        // The replacement is 4096 equal bytes, which is no archive. Its hash is computed from
        // these same bytes below, so the hash check passes and reading the archive is what fails.
        const std::vector<std::uint8_t> served =
            c.damagedBytes ? std::vector<std::uint8_t>(4096, 0x5a) : bundle;
        server->SetFile(path, served);
        server->Script(path, c.fault);
        calls = 0;
        // Preset to true, so the expected false must have been delivered by this pass's callback.
        result = true;
        refusals.clear();
        Load(c.wrongHash ? std::string(64, 'f') : engine::Hash::Sha256Hex(served));
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        // The wait ends at the first callback. These extra frames give a second, unwanted one the
        // time to appear before the count is compared with 1.
        driver->Steps(5);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result);
        EXPECT_EQ(refusals,
                  c.refused ? std::vector<std::string>{server->Url(path)} : std::vector<std::string>{});
        engine::Object* root = MCtrl::state.miniGameObj.Get();
        // The game's root may or may not be left after a failure, and both are accepted as long as
        // it holds no level. What is left is destroyed, so the next pass starts without it.
        EXPECT_FALSE(root && root->FindDeep("lost_sheep"));
        if (root) driver->world.DestroyImmediate(*root);
    }
}

} // namespace
