/*
 * Runs a system scene on real skeleton files written to the test data folder, once with good files
 * and three times with one thing wrong. The page, atlas and JSON document are written first, a
 * spine object in the story names them, the stories wiring is connected, and only then is the
 * scene added. In every case the scene must start exactly once. CountingScene keeps what arrives
 * through SetSpineGO, so the test can go on to check the built figure's size, tracks, tap area and
 * inline use.
 */
#include "tasks/stories/SystemSceneCharacters.h"

#include "content/CurrentTask.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "tests/support/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tasks/reading/InlineSkeleton.h"
#include "tasks/toolkit/SkeletonPlayer.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/stories/SystemScene.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pelluvia::test
{
namespace
{

// Binary mode keeps the PNG's bytes unchanged. A path that cannot be opened gives an empty string,
// not an error.
std::string Resource(const std::string& path)
{
    std::ifstream file(::test::SourceDir() / "resources" / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class CountingScene final : public SystemScene
{
public:
    void SetSpineGO(std::vector<engine::Object*> objects) override
    {
        // Copied before the base call, because the move below may leave the parameter empty. The
        // base call must stay: handing over the characters is what starts the scene.
        handed = objects;
        SystemScene::SetSpineGO(std::move(objects));
    }
    std::vector<engine::Object*> handed;
};

struct CharacterCase
{
    const char* what;
    const char* folder;   // where the girl's three files are written
    const char* jsonName; // the document's file name the task names
    bool broken;          // the document is cut in half
    // False gives the scene the longer run time and ends the test after the start count and the
    // warning; `warning` is read only then.
    bool built;
    const char* warning;
};

class SystemSceneCharactersTest : public FrameworkTest, public ::testing::WithParamInterface<CharacterCase>
{
};

TEST_P(SystemSceneCharactersTest, BuildsWhatItCanAndAlwaysStartsTheScene)
{
    const CharacterCase& c = GetParam();
    const std::string folder = c.folder;
    WriteData(folder + "skeleton.png", Resource("Spine/girl/skeleton.png"));
    WriteData(folder + "skeleton_atlas.txt", Resource("Spine/girl/skeleton_atlas.txt"));
    std::string json = Resource("Spine/girl/skeleton_json.json");
    // Half a document leaves its outer brace open: the file is there and can be read, but it does
    // not parse.
    if (c.broken) json.resize(json.size() / 2);
    WriteData(folder + "skeleton_json.json", json);

    TaskAnimatedStory story;
    MakeSystemStory(story, lesson);
    storyImage title;
    title.id = "title";
    story.storyImages = {title};
    auto spine = std::make_unique<TEventObjectSpine>();
    spine->type = "spine";
    spine->id = "3";
    spine->texturePaths = {folder + "skeleton.png"};
    spine->dataPath = folder + "skeleton_atlas.txt";
    // The document is written as skeleton_json.json in every case, so a `jsonName` of other.json
    // points at a file that does not exist.
    spine->jsonPath = folder + c.jsonName;
    // Sets the scale checked below: 720 / 360 = 2, so bone 1 sits at 68 * 2 = 136.
    spine->referenceHeight = 360;
    story.taskObjects.push_back(std::move(spine));
    PlayStory(story, *taskObject);
    StoriesWiring::Connect(driver.world.CreateObject("wiring"));

    // Capturing begins before the scene exists, so warnings logged while it loads are caught.
    engine::LogCapture logged;
    engine::Object& obj = driver.world.CreateObject("SystemScene", taskObject);
    auto& counting = obj.AddComponent<CountingScene>();
    Run(c.built ? 0.5 : 121.0);
    EXPECT_EQ(counting.TaskSetCount(), 1) << c.what;
    if (!c.built)
    {
        // A failed character may arrive as an empty list or as a null entry; both count as not
        // built.
        EXPECT_TRUE(counting.handed.empty() || counting.handed[0] == nullptr) << c.what;
        EXPECT_TRUE(logged.Mentions(c.warning)) << c.what;
        return;
    }
    ASSERT_EQ(counting.handed.size(), 1u) << c.what;
    engine::Object* girl = counting.handed[0];
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->Name(), "skeleton") << "named after its first page";
    auto* animation = girl->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(animation, nullptr);
    // Drawn for a 360-unit background on a 720-unit screen: twice its own size.
    EXPECT_FLOAT_EQ(animation->GetSkeleton()->Data().bones[1].y, 68.0f * 2.0f);
    auto* player = girl->GetComponent<SkeletonAnimation>();
    ASSERT_NE(player, nullptr);
    player->SetAnimation("1_jump", false, 1.2f);
    Run(0.25);
    EXPECT_EQ(player->CurrentAnimation(), "1_jump");
    // 0.25 s at speed 1.2 puts the track at 0.30, within 0.05. The animation's end stays at 1.0
    // because it is not divided by the speed.
    EXPECT_NEAR(player->TrackTime(), 0.25f * 1.2f, 0.05f);
    EXPECT_FLOAT_EQ(player->AnimationEnd(), 1.0f);
    engine::Object* area = girl->FindDeep("area_body");
    ASSERT_NE(area, nullptr) << "the bounding box became a tap area";
    auto* follower = area->GetComponent<engine::BoundingBoxFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_NE(follower->CurrentCollider(), nullptr);
    player->ClearTracks();
    EXPECT_EQ(player->CurrentAnimation(), "");

    // The same object serves a reading text as an inline figure.
    auto* figure = girl->GetComponent<InlineSkeleton>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->DefaultAnimation(), "0_idle");
    const engine::Aabb bounds = figure->MeshBounds();
    EXPECT_NEAR(bounds.Size().y, 2.0f * 218.0f, 30.0f) << "about twice the 218-pixel girl";
    std::vector<std::string> completed;
    figure->animationCompleted.Subscribe(
        *girl, [&](int track, std::string_view name)
        { completed.push_back(std::to_string(track) + " " + std::string(name)); });
    // Two tracks play together: track 1 plays once and ends within the 2.5 s run, while track 0
    // loops throughout.
    figure->SetAnimation(1, "2_thumb", false, 1.0f);
    figure->SetAnimation(0, "0_idle", true, 1.0f);
    Run(2.5);
    EXPECT_EQ(completed, std::vector<std::string>{"1 2_thumb"}) << "looping passes are not reported";
}

// Each failing case changes one input of the first. In the last folder the first ".." cancels
// "lessons" and the second climbs above the data root. Tests are named by index because the
// descriptions hold spaces, which test names cannot.
INSTANTIATE_TEST_SUITE_P(
    Characters, SystemSceneCharactersTest,
    ::testing::Values(CharacterCase{"from the lesson's files", "/lessons/images/raster/12/girl/",
                                    "skeleton_json.json", false, true, ""},
                      CharacterCase{"a document that is not there", "/lessons/images/raster/12/girl/",
                                    "other.json", false, false, "not loaded"},
                      CharacterCase{"a document cut in half", "/lessons/images/raster/12/girl/",
                                    "skeleton_json.json", true, false, "not built"},
                      CharacterCase{"a path out of the data folder", "/lessons/../../girl/",
                                    "skeleton_json.json", false, false, "outside the data folder"}),
    [](const auto& p) { return std::to_string(p.index); });

} // namespace
} // namespace pelluvia::test
