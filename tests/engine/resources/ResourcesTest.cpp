/*
 * Checks how Resources finds and reads files below a root folder, and how Templates builds object
 * trees from registered functions. The ResourcesTest cases share a fixture that writes a few small
 * files before each test and deletes them afterwards, and each case points its own Resources at
 * that folder. The template case needs no files and works in the world of a FrameDriver.
 */
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the folders of test processes running at the same time apart.
        root = fs::temp_directory_path() / ("pelluvia-resources-" + std::to_string(::getpid()));
        fs::create_directories(root / "Textures");
        fs::create_directories(root / "Preloaded");
        Write(root / "Textures/splash.png", "png");
        Write(root / "Preloaded/en_texts.tsv", "\xEF\xBB\xBFkey\tvalue");
        // This file really exists next to the root, so a lookup that climbed out would return text
        // instead of failing merely because nothing is there.
        Write(root.parent_path() / "outside.txt", "secret");
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override
    {
        // The echo switch is static and outlives the fixture, so it must be turned back on for the
        // tests that follow.
        engine::Log::SetEchoToStderr(true);
        fs::remove_all(root);
        fs::remove(root.parent_path() / "outside.txt");
    }
    static void Write(const fs::path& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test reads them. Binary mode keeps them unchanged on every platform.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(ResourcesTest, PathsResolveWithCandidateExtensions)
{
    engine::Resources resources(root);
    EXPECT_TRUE(resources.Exists("Textures/splash", {".jpg", ".png"}));
    EXPECT_FALSE(resources.Exists("Textures/splash", {".jpg"}));
    EXPECT_EQ(resources.LoadText("Preloaded/en_texts"), "key\tvalue") << "BOM dropped";
    EXPECT_EQ(resources.LoadBytes("Textures/splash", {".png"})->size(), 3u);
    EXPECT_FALSE(resources.LoadText("Missing/file"));
}

TEST_F(ResourcesTest, PathsNeverLeaveTheFolder)
{
    engine::Resources resources(root);
    // Climbing with and without an extension, an absolute path, climbing from inside a real
    // subfolder, and the same with backslashes.
    const char* escapes[] = {"../outside", "../outside.txt", "/etc/passwd", "Textures/../../outside.txt",
                             "Textures\\..\\..\\outside.txt"};
    for (const char* path : escapes)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(resources.LoadText(path));
    }
}

TEST_F(ResourcesTest, UnloadUnusedAssetsRunsEveryPurgeOnce)
{
    engine::Resources resources(root);
    int purges = 0;
    const int id = resources.AddUnloadListener([&] { ++purges; });
    // The steps of 1 and 10 show which listener ran: 1 + 10 = 11 after the first call, then only
    // 10 more once the first listener is removed.
    resources.AddUnloadListener([&] { purges += 10; });
    resources.UnloadUnusedAssets();
    EXPECT_EQ(purges, 11);
    resources.RemoveUnloadListener(id);
    resources.UnloadUnusedAssets();
    EXPECT_EQ(purges, 21);
}

TEST(TemplatesTest, InstantiatesRegisteredBuildersUnderTheParent)
{
    test::FrameDriver driver;
    auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
    templates.Register("Prefabs/Common/Panel",
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& panel = world.CreateObject("Panel", parent);
                           world.CreateObject("Frame", &panel);
                           return panel;
                       });
    engine::Object& screen = driver.world.CreateObject("Screen");
    engine::Object* panel = templates.Instantiate("Prefabs/Common/Panel", &screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), &screen);
    EXPECT_NE(panel->FindChild("Frame"), nullptr);

    engine::Log::SetEchoToStderr(false);
    EXPECT_EQ(templates.Instantiate("Prefabs/Unknown", &screen), nullptr);
    engine::Log::SetEchoToStderr(true);
    // Still one child: the failed call added nothing, and the frame hangs below the panel, not the
    // screen.
    EXPECT_EQ(screen.ChildCount(), 1u);
}

} // namespace
