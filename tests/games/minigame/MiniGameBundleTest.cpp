/*
 * Follows a mini-game bundle from zipped bytes to a running level. BundleSpec zips small archives
 * in memory, and SampleBundle reads the committed one from the source tree. The tests first call
 * MiniGameBundle::Read alone, then pass its contents to LevelBuilder::Build, then go through
 * LoadGameController::LoadFromBytes, and at the end through MainController::LoadMiniGame with a
 * folder. The later stages share the static MCtrl::state, so the fixture resets the application
 * state around every test. LoadMiniGame also needs the "Prefabs/MainController" template
 * registered in the world beforehand.
 */
#include "games/minigame/MiniGameBundle.h"

#include "games/minigame/CharacterSettings.h"
#include "games/minigame/LevelBuilder.h"
#include "games/minigame/FriendsCharacterController.h"
#include "games/minigame/SimpleCharacterInput.h"
#include "games/minigame/RaycastCharacterController.h"
#include "games/minigame/LoadGameController.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/MiniGamePrefabs.h"
#include "ui/text/IPelText.h"

#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/io/ZipWriter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TileMapCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/resources/Templates.h"

#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using pelluvia::Korvel2d::MiniGameBundle;

// Encodes a real two by two picture, so a bundle's texture goes through the actual decoder. The
// width of 2 is what the reading test later finds on the decoded texture.
std::vector<std::uint8_t> Png()
{
    engine::Texture texture(2, 2);
    return engine::ImageCodec::EncodePng(texture);
}

// A small bundle: the manifest, a level with one sprite object, the text table and a picture.
// Entries can be replaced or added by name before it is zipped.
struct BundleSpec
{
    // Without a manifest the archive's own entry order lists the assets.
    std::optional<std::string> manifest =
        std::string(R"({"format": 1, "assets": ["level.json", "texts.tsv"]})");
    // The level refers to its picture through the short name "dot", which the textures table maps
    // to an archive path. The textures that Read returns are keyed by that short name and not by
    // the path.
    std::string level = R"({"name": "mini", "textures": {"dot": "pictures/dot.png"},
        "objects": [{"name": "AnimatedPlayer", "components": [{"type": "SpriteRenderer", "texture": "dot"}]}]})";
    // This is an ordinary string literal and not a raw one, because the tabs between columns and
    // the CR LF line ends must be real control characters in the table.
    std::optional<std::string> texts = std::string("language_short_id\tru\ten\r\nСтарт\tСтарт\tStart\r\n");
    // Being a map, it hands its entries over sorted by name, and they are added after the regular
    // ones.
    std::map<std::string, std::string> extra;

    // Builds the archive from the current field values, so a test changes the fields first and
    // zips last. The entry order matters when there is no manifest, since the reader then takes
    // the assets from it.
    std::vector<std::uint8_t> Zip() const
    {
        engine::ZipWriter zip;
        const auto png = Png();
        // Without a manifest the picture goes in ahead of the level. A reader that simply took the
        // first entry as the level would get PNG bytes, so this order makes the tests prove that
        // pictures are passed over.
        if (!manifest) zip.AddFile("pictures/dot.png", png);
        if (manifest) zip.AddFile("manifest.json", *manifest);
        zip.AddFile("level.json", level);
        if (texts) zip.AddFile("texts.tsv", *texts);
        if (manifest) zip.AddFile("pictures/dot.png", png);
        for (const auto& [name, bytes] : extra)
            zip.AddFile(name, bytes);
        return *zip.Finish();
    }
};

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
// If the file cannot be read the failure is recorded, an empty vector comes back, and the caller
// carries on with it.
std::vector<std::uint8_t> SampleBundle()
{
    const auto path = test::SourceDir() / "content-build/server/minigames/linux_lost_sheep";
    auto bytes = engine::FileSystem::ReadBytes(path);
    EXPECT_TRUE(bytes) << path;
    return bytes.value_or(std::vector<std::uint8_t>());
}

// The driver is built with the fixture object, before SetUp runs, and destroyed after TearDown, so
// both resets happen while the world exists.
class MiniGameBundleTest : public ::testing::Test
{
protected:
    void SetUp() override { test::ResetAppState(); }
    void TearDown() override { test::ResetAppState(); }

    test::FrameDriver driver;
    // Bound to a member of driver, so it has to stay declared after it: members are initialised in
    // declaration order.
    engine::World& world = driver.world;
};

TEST_F(MiniGameBundleTest, ReadsAGoodBundleWithItsHash)
{
    const auto bytes = BundleSpec{}.Zip();
    std::string error;
    // The expected hash is computed over the zipped bytes as a whole, not over the entries inside.
    // The third argument says whether the text table is required.
    auto contents = MiniGameBundle::Read(bytes, engine::Hash::Sha256Hex(bytes), true, error);
    ASSERT_TRUE(contents) << error;
    EXPECT_EQ(contents->levelName, "mini");
    ASSERT_TRUE(contents->texts);
    EXPECT_NE(contents->texts->find("Start"), std::string::npos);
    ASSERT_EQ(contents->textures.count("dot"), 1u);
    EXPECT_EQ(contents->textures.at("dot")->Width(), 2);
}

// Every refusal names its reason and builds nothing.
TEST_F(MiniGameBundleTest, RefusesDamagedOrUnsafeBundles)
{
    // One refusal to provoke: the bytes and the hash given to Read, and a piece of the error
    // message that has to come back. Matching the message shows that the intended check refused
    // the bundle and not an earlier one.
    struct Case
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string hash;
        std::string reason;
    };
    std::vector<Case> cases;
    const auto good = BundleSpec{}.Zip();
    // A ZIP archive keeps its directory at the end, so cutting off the second half loses the list
    // of entries even though the first bytes still look like an archive.
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2), "",
                     "not a readable archive"});
    cases.push_back({"wrong hash", good, std::string(64, '0'), "hash does not match"});
    cases.push_back({"not a zip", std::vector<std::uint8_t>(100, 'x'), "", "not a readable archive"});
    // From here on the archives are well formed and differ from the good one in one respect each,
    // which lets them get past the archive check to the rule being tested.
    BundleSpec unknown;
    unknown.level = R"({"name": "mini", "objects": [{"name": "x", "components": [{"type": "Script"}]}]})";
    cases.push_back({"unknown component", unknown.Zip(), "", "unknown component \"Script\""});
    BundleSpec outsideLevel;
    // The archive's own entry names stay ordinary here. Only the path written in the manifest
    // climbs out, so this covers the check on references, which has a different message from the
    // check on entry names.
    outsideLevel.manifest = R"({"assets": ["../level.json"]})";
    cases.push_back({"level outside", outsideLevel.Zip(), "", "outside the bundle"});
    BundleSpec outsideTexts;
    outsideTexts.manifest = R"({"assets": ["level.json", "/etc/passwd"]})";
    cases.push_back({"texts outside", outsideTexts.Zip(), "", "outside the bundle"});
    BundleSpec outsidePicture;
    // Starts inside a real folder: "pictures/.." leads back to the bundle's root and the second
    // ".." leaves it. Checking only how a path begins would let this one through.
    outsidePicture.level =
        R"({"name": "mini", "textures": {"dot": "pictures/../../dot.png"}, "objects": []})";
    cases.push_back({"picture outside", outsidePicture.Zip(), "", "outside the bundle"});
    BundleSpec hostileEntry;
    // Neither the manifest nor the level mentions this entry. It is refused for its name alone, so
    // an archive cannot carry such a name unnoticed.
    hostileEntry.extra["../evil.txt"] = "x";
    cases.push_back({"hostile entry name", hostileEntry.Zip(), "", "unsafe entry"});
    BundleSpec noTexts;
    // The manifest still lists "texts.tsv" while the entry is gone. Read refuses this because the
    // loop below passes true for the required text table; the same bundle is accepted when that
    // argument is false.
    noTexts.texts.reset();
    cases.push_back({"no text table", noTexts.Zip(), "", "no text table"});
    BundleSpec noManifest;
    // Valid JSON, but an array instead of an object. A manifest that is present and unusable is an
    // error, whereas an absent one makes the reader fall back on the archive's entries.
    noManifest.manifest = "[]";
    cases.push_back({"no manifest", noManifest.Zip(), "", "no usable manifest"});
    BundleSpec badPicture;
    // The entry exists and the level's path to it is correct, so what fails is decoding its bytes
    // as a picture.
    badPicture.extra["pictures/bad.png"] = "not a picture";
    badPicture.level = R"({"name": "mini", "textures": {"bad": "pictures/bad.png"}, "objects": []})";
    cases.push_back({"damaged picture", badPicture.Zip(), "", "missing or damaged"});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the search
        // for this one's reason.
        std::string error;
        EXPECT_FALSE(MiniGameBundle::Read(c.bytes, c.hash, true, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A bundle without a manifest lists its assets by its own entries: the level first, the text
// table second, the pictures and sounds aside; a level without a name is named like its asset.
TEST_F(MiniGameBundleTest, ABundleWithoutAManifestListsItsAssetsByItsEntries)
{
    struct Case
    {
        std::string name;
        std::string level;
        // Used twice: it decides whether the archive contains a text table, and it is passed to
        // Read as whether one is required.
        bool texts;
        std::string levelName;
    };
    const Case cases[] = {
        {"named level and texts", BundleSpec{}.level, true, "mini"},
        {"level without a name", R"({"objects": []})", true, "level"},
        {"level alone", BundleSpec{}.level, false, "mini"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BundleSpec spec;
        spec.manifest.reset();
        spec.level = c.level;
        if (!c.texts) spec.texts.reset();
        std::string error;
        const auto contents = MiniGameBundle::Read(spec.Zip(), "", c.texts, error);
        ASSERT_TRUE(contents) << error;
        EXPECT_EQ(contents->levelName, c.levelName);
        EXPECT_EQ(contents->texts.has_value(), c.texts);
        if (c.texts)
        {
            // With a start position of 0, rfind can match only at the beginning, so this is a
            // prefix test. It shows that the text found is the table with its header and not the
            // bytes of some other entry.
            EXPECT_EQ(contents->texts->rfind("language_short_id", 0), 0u);
        }
    }
    // The same naming rule with the default manifest in place: "level.json" loses its extension
    // and gives "level".
    BundleSpec named;
    named.level = R"({"objects": []})";
    std::string error;
    const auto contents = MiniGameBundle::Read(named.Zip(), "", true, error);
    ASSERT_TRUE(contents) << error;
    EXPECT_EQ(contents->levelName, "level") << "the manifest's level asset names it too";
}

TEST_F(MiniGameBundleTest, ALocalBundleMayLackItsTextTable)
{
    BundleSpec spec;
    spec.texts.reset();
    const auto bytes = spec.Zip();
    std::string error;
    // The manifest goes on naming the table that is not there. With false as the third argument
    // that is tolerated, and the result simply holds no texts.
    const auto contents = MiniGameBundle::Read(bytes, "", false, error);
    ASSERT_TRUE(contents) << error;
    EXPECT_FALSE(contents->texts);
}

TEST_F(MiniGameBundleTest, SafeNames)
{
    for (const char* good : {"level.json", "pictures/a.png", "a/b/c"})
        EXPECT_TRUE(MiniGameBundle::IsSafeName(good)) << good;
    // Covers an empty name, an absolute path, parent and current folder steps, empty segments in
    // the middle and at the end, a backslash, and a colon as in a Windows drive prefix.
    for (const char* bad : {"", "/abs", "../up", "a/../b", "a//b", "./a", "a\\b", "c:x", "a/"})
        EXPECT_FALSE(MiniGameBundle::IsSafeName(bad)) << bad;
}

// The committed sample level reads and builds: the objects the game looks up by name are there
// and the tile map has its grid.
TEST_F(MiniGameBundleTest, TheSampleLevelBuildsWithTheObjectsTheGameNeeds)
{
    world.GetOrAddSystem<engine::Physics>();
    const auto bytes = SampleBundle();
    std::string error;
    auto contents = MiniGameBundle::Read(bytes, engine::Hash::Sha256Hex(bytes), true, error);
    ASSERT_TRUE(contents) << error;
    // Build takes the contents over by move, so everything that is to be checked on them has to be
    // checked before this line.
    engine::Object& level = pelluvia::Korvel2d::LevelBuilder::Build(world, std::move(*contents), nullptr);
    EXPECT_EQ(level.Name(), "lost_sheep");
    for (const char* name :
         {"TileMap_lost_sheep", "Friends", "AnimatedPlayer", "spr_Exit", "spr_angel_first_music"})
        EXPECT_TRUE(level.FindDeep(name)) << name;
    const auto* tiles =
        level.FindDeep("TileMap_lost_sheep")->GetComponentInChildren<engine::TileMapRenderer>();
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->Width(), 64);
    EXPECT_EQ(tiles->Height(), 18);
    // Cell (5, 0) holds a tile, whose index is zero or more, while (5, 10) is empty and reads as
    // -1. Looking at one of each would catch a grid that is entirely filled or entirely blank.
    EXPECT_GE(tiles->TileAt(5, 0), 0);
    EXPECT_EQ(tiles->TileAt(5, 10), -1);
    EXPECT_TRUE(level.FindDeep("spr_Exit")->GetComponent<pelluvia::Korvel2d::CharacterSettings>());
}

// A level template given as an object tree of named objects, its tile map as text rows and no
// components: the tree is the level, the rows are its ground, and each named role gets what the
// game needs of it (the player stands on its start mark, a friend in its cell, the exit on its
// mark), positions counting cells.
TEST_F(MiniGameBundleTest, AnObjectTreeTemplateBuildsAPlayableLevel)
{
    world.GetOrAddSystem<engine::Physics>();
    BundleSpec spec;
    spec.manifest.reset();
    // The text rows are written top first, while the grid counts rows from the bottom. "######" is
    // therefore row 0, the marks P and E lie in row 1 at columns 0 and 5, and the two blocks of
    // "..##.." are at columns 2 and 3 of row 2.
    spec.level = R"({"name": "Level_StarPath", "children": [
        {"name": "TileMap_StarPath", "tilemap": {"width": 6, "height": 4, "partitionSizeX": 32,
         "partitionSizeY": 32, "rows": ["......", "..##..", "P....E", "######"]}},
        {"name": "Friends", "children": [{"name": "friend_lamb", "position": [3, 1, 0]}]},
        {"name": "AnimatedPlayer", "position": [0, 5, 0]},
        {"name": "spr_angel_first_music", "settings": {"music": "level1"}}]})";
    std::string error;
    auto contents = MiniGameBundle::Read(spec.Zip(), "", true, error);
    ASSERT_TRUE(contents) << error;
    engine::Object& level = pelluvia::Korvel2d::LevelBuilder::Build(world, std::move(*contents), nullptr);
    // The width of one cell in world units: the 32 of partitionSizeX multiplied by the game's
    // units per pixel-sized target. The positions expected below are multiples of it.
    const float cell = pelluvia::Korvel2d::MCtrl::state.unitsPerTarget * 32.0f;

    engine::Object* map = level.FindDeep("TileMap_StarPath");
    ASSERT_TRUE(map);
    const auto* tiles = map->GetComponentInChildren<engine::TileMapRenderer>();
    const auto* ground = map->GetComponentInChildren<engine::TileMapCollider>();
    ASSERT_TRUE(tiles);
    ASSERT_TRUE(ground);
    ASSERT_TRUE(tiles->atlas) << "the ground is drawn";
    EXPECT_EQ(tiles->Width(), 6);
    EXPECT_EQ(tiles->Height(), 4);
    for (int col = 0; col < 6; ++col)
    {
        EXPECT_TRUE(ground->IsSolid(col, 0)) << col;
        EXPECT_FALSE(ground->IsSolid(col, 1)) << "the marks are empty cells";
    }
    // Column 2 of row 2 is a block and column 1 beside it is not, which would tell apart a grid
    // that was mirrored vertically or shifted by one column.
    EXPECT_TRUE(ground->IsSolid(2, 2));
    EXPECT_FALSE(ground->IsSolid(1, 2));

    engine::Object* player = level.FindDeep("AnimatedPlayer");
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->CompareTag("Player"));
    EXPECT_TRUE(player->GetComponent<pelluvia::Korvel2d::RaycastCharacterController>());
    EXPECT_TRUE(player->GetComponent<pelluvia::Korvel2d::SimpleCharacterInput>());
    const auto* body = player->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(body);
    // Objects stand in the middle of their cell, so column 0 gives 0.5 cells. The player's own
    // position in the tree, [0, 5, 0], has the same column, so it is the height checked next that
    // shows the mark was used.
    EXPECT_NEAR(player->LocalPosition().x, 0.5f * cell, 1e-3f) << "on its start mark";
    // Subtracting half the collider's height gives the player's feet. They should be one cell up,
    // on top of ground row 0, and not near the height of 5 that the tree gives.
    EXPECT_NEAR(player->LocalPosition().y - body->size.y / 2.0f, cell, 0.1f) << "standing on the ground";

    engine::Object* lamb = level.FindDeep("friend_lamb");
    ASSERT_TRUE(lamb);
    EXPECT_TRUE(lamb->CompareTag("Friend"));
    EXPECT_TRUE(lamb->GetComponent<pelluvia::Korvel2d::FriendsCharacterController>());
    // The friend has no mark in the rows. Its position [3, 1, 0] is read as a cell, so its centre
    // is at 3 + 0.5 cells.
    EXPECT_NEAR(lamb->LocalPosition().x, 3.5f * cell, 1e-3f);

    // The tree has no object of this name: it exists because of the letter E in column 5, which
    // puts it at 5.5 cells. Its collider has to be a trigger, so that the player can enter it.
    engine::Object* exit = level.FindDeep("spr_Exit");
    ASSERT_TRUE(exit) << "the exit mark stands for the exit";
    EXPECT_NEAR(exit->LocalPosition().x, 5.5f * cell, 1e-3f);
    ASSERT_TRUE(exit->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(exit->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_TRUE(
        level.FindDeep("spr_angel_first_music")->GetComponent<pelluvia::Korvel2d::CharacterSettings>());
}

// The controller's loader: a refused bundle reports false once and leaves no level behind.
TEST_F(MiniGameBundleTest, ARefusedBundleReportsFailureAndLeavesNoLevel)
{
    world.GetOrAddSystem<engine::Templates>().Register(
        "Prefabs/MainController",
        [](engine::World& w, engine::Object* parent) -> engine::Object&
        { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
    // Has to exist before the load, because LoadFromBytes returns just a bool and the reason for a
    // refusal is found in the log.
    engine::LogCapture log;
    auto& loaderObject = world.CreateObject("Loader");
    auto& loader = loaderObject.AddComponent<pelluvia::Korvel2d::LoadGameController>();
    const auto bytes = SampleBundle();
    // The bundle is the good sample and the text "a" repeated 64 times has the length of a SHA-256
    // in hex, so a differing digest is the one thing that can cause the refusal.
    EXPECT_FALSE(loader.LoadFromBytes(bytes, "lost_sheep", false, std::string(64, 'a'), true));
    EXPECT_FALSE(loader.gameLevelObj.Get());
    EXPECT_FALSE(world.Find("lost_sheep"));
    EXPECT_TRUE(log.Mentions("hash does not match"));
}

// A level the reader takes but that holds nothing to play (no ground drawn, no friends, or a player
// that cannot move) is refused like a damaged bundle: false, and no level left behind.
TEST_F(MiniGameBundleTest, ALevelThatCannotBePlayedIsRefused)
{
    world.GetOrAddSystem<engine::Physics>();
    struct Case
    {
        const char* name;
        // A JSON array that is spliced in below as the level's children.
        const char* objects;
        bool loads;
    };
    // The last two cases differ only in the player's component list. Without a list the player is
    // given what it needs to move; with one that names just a SpriteRenderer it keeps to that, and
    // the level is refused.
    const Case cases[] = {
        {"rows beside the tile map, not drawn",
         R"([{"name": "TileMap_meadow", "rows": ["P...E", "#####"]},
             {"name": "Friends", "position": [2, 1, 0]}, {"name": "AnimatedPlayer", "position": [0, 1, 0]}])",
         false},
        {"no friends",
         R"([{"name": "TileMap_meadow", "tilemap": {"width": 5, "height": 2, "rows": ["P...E", "#####"]}},
             {"name": "AnimatedPlayer"}])",
         false},
        {"a player that only shows",
         R"([{"name": "TileMap_meadow", "tilemap": {"width": 5, "height": 2, "rows": ["P...E", "#####"]}},
             {"name": "Friends"},
             {"name": "AnimatedPlayer", "components": [{"type": "SpriteRenderer", "texture": "dot"}]}])",
         false},
        {"a playable tree",
         R"([{"name": "TileMap_meadow", "tilemap": {"width": 5, "height": 2, "rows": ["P...E", "#####"]}},
             {"name": "Friends"}, {"name": "AnimatedPlayer"}])",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        BundleSpec spec;
        // The leading std::string makes the additions work on strings, as two character pointers
        // cannot be added. The declared "dot" texture is there for the case whose player has a
        // sprite.
        spec.level =
            std::string(R"({"name": "meadow", "textures": {"dot": "pictures/dot.png"}, "children": )") +
            c.objects + "}";
        auto& loaderObject = world.CreateObject("Loader");
        auto& loader = loaderObject.AddComponent<pelluvia::Korvel2d::LoadGameController>();
        EXPECT_EQ(loader.LoadFromBytes(spec.Zip(), "meadow", false, "", true), c.loads);
        EXPECT_EQ(loader.gameLevelObj.Get() != nullptr, c.loads);
        EXPECT_EQ(world.Find("meadow") != nullptr, c.loads);
        // Checked in both directions: a refused level has to give this reason, and the playable
        // one must not log it.
        EXPECT_EQ(log.Mentions("cannot be played"), !c.loads);
        // No frame runs in this loop, so the objects are removed immediately. A level or loader
        // left over would be found by name in the next pass and spoil its checks.
        if (engine::Object* level = world.Find("meadow")) world.DestroyImmediate(*level);
        world.DestroyImmediate(loaderObject);
    }
}

TEST_F(MiniGameBundleTest, AMissingLocalBundleOrTemplateReportsFailure)
{
    int calls = 0;
    // Starts as true, so the false expected below can come only from the callback having been
    // called.
    bool result = true;
    // No "Prefabs/MainController" template in this world.
    pelluvia::Korvel2d::MainController::LoadMiniGame(true, false, "lost_sheep", "", false,
                                                     [&](bool loaded)
                                                     {
                                                         ++calls;
                                                         result = loaded;
                                                     });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);

    world.GetOrAddSystem<engine::Templates>().Register(
        "Prefabs/MainController",
        [](engine::World& w, engine::Object* parent) -> engine::Object&
        { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
    // Counting starts again, so the 1 expected below belongs to the second call. The template is
    // now registered, which leaves the nonexistent folder as the cause of the failure.
    calls = 0;
    pelluvia::Korvel2d::MainController::LoadMiniGame(true, false, "no_such_game", "/no/such/folder", false,
                                                     [&](bool loaded)
                                                     {
                                                         ++calls;
                                                         result = loaded;
                                                     });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

// From the task there is no menu: once the level is read the game goes straight to playing,
// full screen, with the level's friends known for throwing.
TEST_F(MiniGameBundleTest, WithoutAMenuTheLoadedLevelPlaysAtOnceFullScreen)
{
    world.GetOrAddSystem<engine::Physics>();
    world.GetOrAddSystem<engine::Templates>().Register(
        "Prefabs/MainController",
        [](engine::World& w, engine::Object* parent) -> engine::Object&
        { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
    auto& shared = pelluvia::Korvel2d::MCtrl::state;
    // Set to the opposite of the expected outcome, so that the check after loading proves the load
    // itself ended the pause.
    shared.isGamePause = true;
    ASSERT_FALSE(world.GetScreen().fullScreen);
    bool result = false;
    pelluvia::Korvel2d::MainController::LoadMiniGame(
        true, false, "lost_sheep", (test::SourceDir() / "content-build/server/minigames").string(), false,
        [&](bool loaded) { result = loaded; });
    // Checked with no frame stepped in between: a load from a folder calls back before
    // LoadMiniGame returns.
    ASSERT_TRUE(result);
    EXPECT_TRUE(world.GetScreen().fullScreen);
    EXPECT_FALSE(shared.isGamePause);
    ASSERT_TRUE(shared.f_camera.Get());
    EXPECT_TRUE(shared.f_camera->Enabled());
    ASSERT_TRUE(shared.FriendsTrf.Get());
    EXPECT_EQ(shared.FriendsTrf->Name(), "Friends");
}

TEST_F(MiniGameBundleTest, TheSampleBundleLoadsFromAFolderAndFinishingReportsSuccess)
{
    // The whole sample level: read, checked and built into objects under the game's root.
    world.GetOrAddSystem<engine::Physics>();
    world.GetOrAddSystem<engine::Templates>().Register(
        "Prefabs/MainController",
        [](engine::World& w, engine::Object* parent) -> engine::Object&
        { return pelluvia::Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
    const auto folder = test::SourceDir() / "content-build/server/minigames";
    bool result = false;
    pelluvia::Korvel2d::MainController::LoadMiniGame(true, false, "lost_sheep", folder.string(), false,
                                                     [&](bool loaded) { result = loaded; });
    EXPECT_TRUE(result);
    engine::Object* root = pelluvia::Korvel2d::MCtrl::state.miniGameObj.Get();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->FindDeep("AnimatedPlayer"));
    // Lets the built level run for half a minute's worth of nothing but plain frames, thirty in
    // all, before the player's settings are looked for in the shared state.
    driver.Steps(30);
    EXPECT_TRUE(pelluvia::Korvel2d::MCtrl::state.playerChSet.Get());
    // The HUD carries its hidden, empty diagnostic text.
    const engine::Object* debugText = root->FindDeep("DebugText");
    ASSERT_TRUE(debugText);
    EXPECT_EQ(debugText->Parent()->Name(), "GameMenu");
    const auto* label = debugText->GetComponentInChildren<pelluvia::IPelText>(true);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->Visible());

    // Leaving the game destroys the root and reports whether the level was finished.
    std::vector<bool> exits;
    // Subscribed before the game is finished, so the report cannot be missed. Collecting the
    // values in a vector also shows how many times it came: the comparison below accepts exactly
    // one true.
    pelluvia::Korvel2d::MainController::SubscribeOnExit([&](bool finished) { exits.push_back(finished); });
    pelluvia::Korvel2d::MCtrl::state.mainController->FinishGame();
    // A frame passes before the root is checked. After that the handle in the shared state gives
    // null, because the object it pointed to has been destroyed.
    driver.Step();
    EXPECT_FALSE(pelluvia::Korvel2d::MCtrl::state.miniGameObj.Get());
    EXPECT_EQ(exits, std::vector<bool>{true});
}

} // namespace
