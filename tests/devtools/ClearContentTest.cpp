/*
 * Clears a data folder filled like that of a used app and checks what ClearContent::ClearAllAssets
 * removes, keeps and puts back. SetUp writes lesson files and results, marks the icons as
 * downloaded and fills the back list, so each effect has something to act on. The flag passed to
 * the call decides only whether scores and results go too; stored settings survive either way. Its
 * static signals let other parts clear their own share, and the tests subscribe to them to make a
 * step fail or to record the order.
 */
#include "tests/devtools/DevtoolsFixture.h"

#include "app/BackController.h"
#include "devtools/ClearContent.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"

#include <set>
#include <string>

namespace
{

using pelluvia::BackController;
using pelluvia::ClearContent;
using pelluvia::Settings;
using pelluvia::Storage;

// A data folder as a child leaves it after a few lessons: downloaded lesson files, a log, a
// stray file at the top, and the child's scores and results.
class ClearContentTest : public test::DevtoolsFixture
{
protected:
    void SetUp() override
    {
        DevtoolsFixture::SetUp();
        for (const char* path : downloaded)
            Storage::WriteString(path, "x");
        for (const char* path : childData)
            Storage::WriteString(path, "{\"stars\":3}");
        // Set to true so that the clearing has a mark to take back.
        Settings::SetIconsDownloaded(true);
        // Two entries, so that a list cut down to one can be told from a list left alone.
        BackController::Push(BackController::SceneType::Home);
        BackController::Push(BackController::SceneType::Settings);
    }

    static bool Exists(std::string_view path) { return Storage::FileExists(path); }

    // Every file under the data folder, relative to it.
    std::set<std::string> Files() const
    {
        // A sorted set of relative paths with forward slashes, so two snapshots compare equal
        // whatever order the files are listed in. A folder that cannot be listed gives an empty
        // set.
        std::set<std::string> files;
        const auto root = folder / "data";
        for (const auto& file :
             engine::FileSystem::ListFilesRecursive(root).value_or(std::vector<engine::FileSystem::Path>{}))
            files.insert(std::filesystem::relative(file, root).generic_string());
        return files;
    }

    // A file in a subfolder, one several folders deep and one at the very top, so a clearing that
    // misses a level is noticed.
    static constexpr const char* downloaded[] = {"/lessons/json/7.json", "/lessons/images/raster/7/320/a.png",
                                                 "/stray.txt"};
    static constexpr const char* childData[] = {"/results/default/en-us/scores.json",
                                                "/results/default/en-us/lesson-7.json"};
};

TEST_F(ClearContentTest, ClearingKeepsTheChildsScoresAndResultsUnlessEverythingIsReset)
{
    for (const bool resetEverything : {false, true})
    {
        SCOPED_TRACE(resetEverything);
        // Written again for each round, because the round before has removed them; otherwise the
        // second round would pass with nothing to clear.
        for (const char* path : downloaded)
            Storage::WriteString(path, "x");
        for (const char* path : childData)
            Storage::WriteString(path, "{\"stars\":3}");
        ClearContent::ClearAllAssets(resetEverything);
        for (const char* path : downloaded)
            EXPECT_FALSE(Exists(path)) << path;
        // The results exist after the plain clearing and are gone after the full one.
        for (const char* path : childData)
            EXPECT_EQ(Exists(path), !resetEverything) << path;
        EXPECT_TRUE(Exists("/magic.mxt")) << "the sandbox mark is written again";
        EXPECT_FALSE(Settings::IconsDownloaded());
        EXPECT_TRUE(ClearContent::IsHomeSceneNeedRefresh());
    }
}

// The preferences store lies in the data folder here: clearing, even everything, keeps the
// child's stored settings, which are no downloaded content.
TEST_F(ClearContentTest, ClearingKeepsTheStoredSettings)
{
    for (const bool resetEverything : {false, true})
    {
        SCOPED_TRACE(resetEverything);
        // Opens the store on its default file, so the setting written next lies among the files
        // that the clearing goes through.
        ASSERT_TRUE(Settings::OpenStore(engine::Preferences::DefaultFile()));
        Settings::SetString("kept-setting", "still here");
        ClearContent::ClearAllAssets(resetEverything);
        EXPECT_TRUE(engine::FileSystem::Exists(engine::Preferences::DefaultFile()));
        // Opened again before reading, so the value checked is the one that outlived the clearing.
        ASSERT_TRUE(Settings::OpenStore(engine::Preferences::DefaultFile()));
        EXPECT_EQ(Settings::GetString("kept-setting", ""), "still here");
        EXPECT_FALSE(Exists("/stray.txt")) << "the files beside it still go";
        // Put back for the next round, where its removal is checked again.
        Storage::WriteString("/stray.txt", "x");
    }
}

// The home entry pushed in SetUp has to go: a list of two ends as the settings entry alone.
TEST_F(ClearContentTest, AfterTheClearingTheBackListHoldsOneSettingsEntry)
{
    ClearContent::ClearAllAssets(false);
    ASSERT_EQ(BackController::Entries().size(), 1u);
    EXPECT_EQ(BackController::Entries().front().type, BackController::SceneType::Settings);
}

TEST_F(ClearContentTest, AFailingAssetCacheClearIsLoggedAndTheLaterStepsStillRun)
{
    engine::Object& cache = driver->world.CreateObject("Cache");
    // The subscriber reports failure by setting the flag passed by reference. The expectations
    // below cover the work that must go on regardless: lesson files removed, the mark written, the
    // back list cut to one entry.
    ClearContent::assetCacheClearRequested.Subscribe(cache, [](bool& cleared) { cleared = false; });
    ClearContent::ClearAllAssets(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Was unable to clean cache."), 1);
    EXPECT_FALSE(Exists("/lessons/json/7.json"));
    EXPECT_TRUE(Exists("/magic.mxt"));
    EXPECT_EQ(BackController::Entries().size(), 1u);
}

TEST_F(ClearContentTest, ClearingTwiceLeavesTheStateOfClearingOnce)
{
    ClearContent::ClearAllAssets(false);
    // The snapshot includes what the clearing itself writes, so a second run that adds or loses a
    // file shows up as a difference.
    const std::set<std::string> once = Files();
    const std::size_t entries = BackController::Entries().size();
    ClearContent::ClearAllAssets(false);
    EXPECT_EQ(Files(), once);
    EXPECT_EQ(BackController::Entries().size(), entries);
}

TEST_F(ClearContentTest, TheHigherLayersAreAskedToDropNotificationsAndTheCatalogueRefresh)
{
    engine::Object& shell = driver->world.CreateObject("Shell");
    std::vector<std::string> asked;
    ClearContent::notificationsResetRequested.Subscribe(shell,
                                                        [&asked] { asked.push_back("notifications"); });
    ClearContent::catalogueUpdateCancelRequested.Subscribe(shell, [&asked] { asked.push_back("catalogue"); });
    ClearContent::ClearAllAssets(false);
    // Comparing the whole list checks that each is asked exactly once, and notifications before
    // the catalogue.
    EXPECT_EQ(asked, (std::vector<std::string>{"notifications", "catalogue"}));
}

} // namespace
