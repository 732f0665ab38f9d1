#include "tasks/toolkit/SpineLoader.h"

#include "settings/Settings.h"
#include "storage/ServerHosts.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// One bone, one region "body" on the page "hero", one event naming a sound the store lacks.
constexpr const char* heroJson = R"({
  "skeleton": {"width": 40, "height": 40},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"width": 40, "height": 40}}}},
  "events": {"bell": {"audio": "sounds/bell.ogg"}},
  "animations": {"still": {}}
})";
constexpr const char* heroAtlas =
    "hero.png\nsize: 64,64\nfilter: Linear,Linear\nbody\n  xy: 0, 0\n  size: 40, 40\n";

// The lesson in play, with a loopback content host serving one skeleton's inputs under
// /spines/ and a second host that is not the content host.
class SpineLoaderWebTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        server = std::make_unique<::test::TestServer>(tempFolder.Path() / "server");
        server->Start();
        otherHost = server->AddHost();
        ServerHosts::staging = server->Host();
        Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
        engine::Texture page(64, 64, engine::TextureFormat::ARGB32);
        page.Fill(engine::Color{0.2f, 0.6f, 1.0f, 1.0f});
        server->SetFile("/spines/hero.png", engine::ImageCodec::EncodePng(page));
        server->SetFile("/spines/hero.json", heroJson);
        server->SetFile("/spines/hero.atlas", heroAtlas);
        loader = &driver.world.CreateObject("owner").AddComponent<SpineLoader>();
    }

    SpineLoader::cWebSpine Web() const
    {
        return {server->Url("/spines/hero.json"),
                server->Url("/spines/hero.atlas"),
                {server->Url("/spines/hero.png")}};
    }

    // Runs the fetch of one record to its end; false when it has not ended after 5 s.
    bool Fetch(const SpineLoader::cWebSpine& web)
    {
        records = std::make_shared<std::vector<SpineLoader::cSkeleton>>(1);
        loader->skeletonDataAssets.assign(1, nullptr);
        loader->atlasAssets.assign(1, nullptr);
        const engine::RoutineHandle running = loader->StartRoutine(loader->FetchFromWeb(records, {web}));
        return driver.StepUntil([&] { return !running.IsRunning(); }, frame, std::chrono::microseconds(500),
                                std::chrono::seconds(5));
    }

    static constexpr double frame = 1.0 / 60.0;
    engine::ScopedTempFolder tempFolder{"pelluvia-spine-web"};
    std::unique_ptr<::test::TestServer> server;
    std::string otherHost;
    SpineLoader* loader = nullptr;
    std::shared_ptr<std::vector<SpineLoader::cSkeleton>> records;
};

TEST_F(SpineLoaderWebTest, FetchedInputsMakeTheAtlasAndSkeletonDataOfTheRecord)
{
    ASSERT_TRUE(Fetch(Web()));
    const SpineLoader::cSkeleton& record = records->front();
    EXPECT_EQ(record.jsonSpine, heroJson);
    EXPECT_EQ(record.AtlasMap, heroAtlas);
    ASSERT_EQ(record.atlasTextures.size(), 1u);
    ASSERT_NE(record.atlasTextures[0], nullptr);
    EXPECT_EQ(record.atlasTextures[0]->name, "hero") << "named after the URL's file";
    EXPECT_EQ(record.atlasTextures[0]->Width(), 64);
    EXPECT_EQ(record.names.front(), "hero") << "the JSON URL's file names the skeleton";
    EXPECT_FLOAT_EQ(record.scale, 0.01f);
    ASSERT_NE(loader->atlasAssets[0], nullptr);
    EXPECT_NE(loader->atlasAssets[0]->FindRegion("body"), nullptr);
    ASSERT_NE(loader->skeletonDataAssets[0], nullptr);
    EXPECT_EQ(loader->GetAudioPathsFromEvents(0), (std::vector<std::string>{"sounds/bell.ogg"}));
    EXPECT_EQ(server->Count("/spines/hero.json"), 1);
    EXPECT_EQ(server->Count("/spines/hero.png"), 1);

    SpineLoader::cSkeleton again = record;
    EXPECT_NE(loader->BuildOne(again), nullptr) << "the fetched record builds";
}

// A failed request gives an empty input: the record's skeleton data stays null, logged, and
// the routine ends.
TEST_F(SpineLoaderWebTest, AFailedRequestLeavesTheSkeletonUnreadable)
{
    engine::LogCapture logged;
    SpineLoader::cWebSpine web = Web();
    web.atlasUrl = server->Url("/spines/missing.atlas");
    ASSERT_TRUE(Fetch(web));
    EXPECT_TRUE(records->front().AtlasMap.empty());
    EXPECT_EQ(loader->skeletonDataAssets[0], nullptr);
    EXPECT_TRUE(logged.Mentions("fetched but not readable"));
}

// Inputs elsewhere than on the content host are never asked for.
TEST_F(SpineLoaderWebTest, OnlyTheContentHostIsAsked)
{
    engine::LogCapture logged;
    SpineLoader::cWebSpine web = Web();
    web.jsonUrl = "http://" + otherHost + "/spines/hero.json";
    web.textureUrls = {"file:///etc/hostname"};
    ASSERT_TRUE(Fetch(web));
    EXPECT_EQ(server->Count("/spines/hero.json"), 0);
    EXPECT_TRUE(records->front().jsonSpine.empty());
    EXPECT_EQ(loader->skeletonDataAssets[0], nullptr);
    EXPECT_EQ(logged.Containing("not on the content host").size(), 2u);
}

// A skeleton built at once still fetches its event sounds ahead, without holding the caller.
TEST_F(SpineLoaderWebTest, BuildingAtOnceFetchesTheEventSoundsAfterwards)
{
    ASSERT_TRUE(Fetch(Web()));
    engine::LogCapture logged;
    SpineLoader::cSkeleton record = records->front();
    engine::Object* built = loader->BuildOne(record);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->GetComponent<SpineAnimControl>(), nullptr) << "usable straight away";
    EXPECT_EQ(logged.Containing("exist in events but not exist by path").size(), 1u);
}

// The load log is drawn in the developer overlay only while asked for.
TEST_F(SpineLoaderWebTest, TheLoadLogIsDrawnOnlyWhileShown)
{
    loader->sLog = "CreateInstance time: 0.001000\n";
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(driver.world);
    driver.Steps(2, frame);
    EXPECT_EQ(layer.TriangleCount(), 0u);
    loader->guiShow = true;
    driver.Steps(2, frame);
    EXPECT_GT(layer.TriangleCount(), 0u);
    loader->guiShow = false;
    driver.Steps(2, frame);
    EXPECT_EQ(layer.TriangleCount(), 0u);
}

} // namespace
} // namespace pelluvia::test
